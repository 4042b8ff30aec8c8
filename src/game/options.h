// The command line: what the program is asked to do, and the texts it answers with.
#pragma once

#include <span>

#include "screen/console/factory/backend_factory.h"

struct Options {
  enum class Action {
    Play,
    Help,     // --help: the help on standard output, status 0
    Version,  // --version: the version on standard output, status 0
    Usage,    // anything else: the usage line on standard error, status 2
  };
  Action action = Action::Play;
  con::BackendChoice screen;  // how the game is shown
  bool operator==(const Options&) const = default;
};

// `args`: the arguments after the program's name.
Options parse_options(std::span<const char* const> args);

extern const char* const kUsage;
extern const char* const kHelp;

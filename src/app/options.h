// SPDX-License-Identifier: MIT
// The command line: what the program is asked to do, and the texts it answers with.
#pragma once

#include <cstdio>
#include <span>
#include <string>

#include "app/backend_factory.h"

struct Options {
  enum class Action {
    Play,
    Help,     // --help: the help on standard output, status 0
    Version,  // --version: the version on standard output, status 0
    Usage,    // anything else: the usage line on standard error, status 2
  };
  Action action = Action::Play;
  con::BackendChoice screen;  // how the game is shown
  bool sound_off = false;     // --mute: no tone reaches the speaker (the window's F2 turns it on)
  std::string fault;          // Usage: the argument at fault
  bool operator==(const Options&) const = default;
};

// `args`: the arguments after the program's name.
Options parse_options(std::span<const char* const> args);
// What a usage error writes on standard error: the argument at fault, then the usage line.
std::string usage_error(const Options& options);
// Writes the answer to --help or --version on `out`: 0 when it got there whole, else 1 after a
// line on `err` saying why (a full disk, a closed output), so that no caller takes a lost
// answer for one given.
int write_answer(std::FILE* out, const char* text, const char* what, std::FILE* err);

extern const char* const kUsage;
extern const char* const kHelp;

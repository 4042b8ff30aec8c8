// SPDX-License-Identifier: MIT
// The command line: what the program is asked to do, and the texts it answers with. The
// options that choose a platform, their order and their help come from the list of platforms.
#pragma once

#include <cstdio>
#include <span>
#include <string>

#include "app/platforms.h"

struct Options {
  enum class Action {
    Play,
    Help,     // --help: the help on standard output, status 0
    Version,  // --version: the version on standard output, status 0
    Usage,    // anything else: the usage line on standard error, status 2
  };
  Action action = Action::Play;
  const con::Platform* platform = nullptr;  // the one asked for; null: the automatic choice
  con::Settings settings;                    // the rest, for the platform that reads it
  std::string fault;                         // Usage: the argument at fault
  bool operator==(const Options&) const = default;
};

// The options besides the platforms' flags, as the help names them.
extern const std::span<const char* const> kOtherOptions;

// `args`: the arguments after the program's name; `list`: the platforms that can be asked for.
Options parse_options(std::span<const char* const> args, con::Platforms list);
// The usage line, and the help that opens with it.
std::string usage(con::Platforms list);
std::string help(con::Platforms list);
// What a usage error writes on standard error: the argument at fault, then the usage line.
std::string usage_error(const Options& options, con::Platforms list);
// Writes the answer to --help or --version on `out`: 0 when it got there whole, else 1 after a
// line on `err` saying why (a full disk, a closed output), so that no caller takes a lost
// answer for one given.
int write_answer(std::FILE* out, const std::string& text, const char* what, std::FILE* err);

// SPDX-License-Identifier: MIT
// What a platform tells the program about itself: its name, the option that asks for it, its
// line in the help, whether it plays where the game was started without being asked, and how
// it starts. Each platform's folder gives one; src/app lists them.
#pragma once

#include <memory>
#include <string>

#include "console/device.h"

namespace con {

// What the platforms find out about where the game runs, each what it knows (the terminal
// its type, the window the display); the automatic choice reads it.
struct Surroundings {
  bool input_terminal = true;   // standard input is a terminal
  bool output_terminal = true;  // standard output is a terminal
  bool display = false;         // a graphical display is there (DISPLAY or WAYLAND_DISPLAY)
  bool lines_only = false;      // the terminal shows lines only (TERM dumb or hard-copy)
};

// What the command line says besides the platform, for the platform that uses it.
struct Settings {
  // On a terminal: the PC's own colours where it can show them, or the sixteen of its theme.
  enum class Palette { Vga, Terminal };
  Palette palette = Palette::Vga;
  // --mute: no tone reaches the speaker, and no sound device is opened for it (the window
  // opens one the first time its sound key turns the sound on).
  bool sound_off = false;
  bool operator==(const Settings&) const = default;
};

struct Platform {
  const char* name;  // one word, as the docs call it: "terminal", "window", "line"
  const char* flag;  // the option that asks for it: "--terminal"
  // What the help says of it after its flag, in lines of at most 60 characters.
  const char* help;
  // Adds what this platform knows about where the game runs to `around` (may be null).
  void (*look)(Surroundings& around);
  // Whether it plays here when none was asked for; the list is tried in order.
  bool (*fits)(const Surroundings& around);
  // The device, started; null with a one-line reason in `error` when it cannot start here
  // (what it took over given back).
  std::unique_ptr<Device> (*start)(const Settings& settings, std::string& error);
};

}  // namespace con

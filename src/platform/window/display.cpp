// SPDX-License-Identifier: MIT
// The display under the window: SDL's video on X11 or Wayland alone, Xlib's handler of a
// lost connection, and the window manager's answer to full screen (EWMH).
#include "platform/window/display.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/escaped.h"
#include "platform/native/error_line.h"
#include "platform/native/quiet_stderr.h"

namespace con::window {

namespace {

bool set_in_environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// A variable's value as a message may show it: its controls made visible.
std::string shown_value(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? escaped(value) : std::string();
}

// The server is gone (killed, or the game's connection cut as xkill does). Xlib's own
// handler would exit(), whose clean-up closes the window through the dead connection, and
// SDL then waits for ever for the server's answer. Nothing of the display is touched: one
// line, and out.
int on_connection_lost(Display*) {
  native::tell("se perdio la conexion con la pantalla grafica");
  std::_Exit(1);
}

// Where the window was to go, for the message when it cannot.
std::string displays_named() {
  std::string named;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (!set_in_environment(name)) continue;
    if (!named.empty()) named += ", ";
    named += std::string(name) + "=" + shown_value(name);
  }
  return named;
}

int ignore_error(Display*, XErrorEvent*) { return 0; }

// A property of 32-bit items (windows, atoms) of `window`; empty when it has none.
std::vector<long> property(Display* display, Window window, Atom name, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<long> items;
  if (XGetWindowProperty(display, window, name, 0, 4096, False, type, &actual, &format, &count, &after,
                         &data) == Success &&
      actual == type && format == 32 && data != nullptr) {
    const auto* values = reinterpret_cast<const long*>(data);  // Xlib hands 32-bit items as longs
    items.assign(values, values + count);
  }
  if (data != nullptr) XFree(data);
  return items;
}

// An EWMH window manager names its own window on the root window and on that window itself
// (a manager that died leaves the root's note behind), and lists what it supports.
bool manager_grants_fullscreen(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
  const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  const Window root = DefaultRootWindow(display);
  const std::vector<long> manager = property(display, root, check, XA_WINDOW);
  if (manager.size() != 1) return false;
  // The window named may be gone: that error is the answer, not a reason to end the game.
  XSync(display, False);
  const XErrorHandler previous = XSetErrorHandler(ignore_error);
  const std::vector<long> own =
      property(display, static_cast<Window>(manager[0]), check, XA_WINDOW);
  XSync(display, False);
  XSetErrorHandler(previous);
  if (own != manager) return false;
  const std::vector<long> atoms = property(display, root, supported, XA_ATOM);
  return std::find(atoms.begin(), atoms.end(), static_cast<long>(fullscreen)) != atoms.end();
}

}  // namespace

bool open_display(std::string& error) {
  // Left to itself SDL tries every driver it has and ends on its offscreen one, which shows
  // nothing; the user's own choice of driver is kept, and checked like SDL's. An empty
  // SDL_VIDEODRIVER is no choice: SDL would take it over a hint of normal priority and try
  // every driver, so the hint overrides it.
  const bool driver_chosen = set_in_environment("SDL_VIDEODRIVER");
  if (!driver_chosen) {
    std::string drivers;
    if (set_in_environment("DISPLAY")) drivers = "x11";
    if (set_in_environment("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  }
  int started = 0;
  {
    // Xlib says why a server refused the game, the Wayland library that its runtime folder
    // is missing, each in lines of their own, and the game has its own line to say.
    const native::QuietStderr quiet;
    started = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  const char* driver = started == 0 ? SDL_GetCurrentVideoDriver() : nullptr;
  if (driver == nullptr) driver = "";
  const bool real = std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0;
  if (started != 0) {
    error = "no se puede abrir la ventana en la pantalla grafica " + displays_named() +
            ": no contesta o no da permiso";
    return false;
  }
  if (!real) {
    // Only the player's own setting is named: the game's choice is always a real one.
    error = driver_chosen ? "no se puede abrir la ventana: SDL_VIDEODRIVER=" +
                                shown_value("SDL_VIDEODRIVER") + " no muestra nada en la pantalla"
                          : "no se puede abrir la ventana: el controlador de SDL " + escaped(driver) +
                                " no muestra nada en la pantalla";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  if (std::strcmp(driver, "x11") == 0) XSetIOErrorHandler(on_connection_lost);
  return true;
}

bool grants_fullscreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return false;
  if (info.subsystem == SDL_SYSWM_WAYLAND) return true;
  return info.subsystem == SDL_SYSWM_X11 && manager_grants_fullscreen(info.info.x11.display);
}

}  // namespace con::window

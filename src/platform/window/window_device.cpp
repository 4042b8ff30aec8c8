// SPDX-License-Identifier: MIT
// The window's event loop: it sleeps in SDL's event wait up to the session's deadline (the
// end of a delay, the next cursor or blink phase), draws what the session presents, and
// repaints from the last frame when the window asks.
#include "platform/window/window_device.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "console/frame_cache.h"
#include "console/raster.h"
#include "platform/native/clock.h"
#include "platform/native/exit_guard.h"
#include "platform/sdl_audio/sdl_hints.h"
#include "platform/sdl_audio/sdl_speaker.h"
#include "platform/window/display.h"
#include "platform/window/keys.h"
#include "platform/window/picture.h"

namespace con {

namespace {

constexpr const char* kTitle = "BLACK JACK";
// The title says when the sound is off: F2 is pressed mostly where the game is silent.
constexpr const char* kTitleSoundOff = "BLACK JACK (sin sonido)";
constexpr std::int64_t kNsPerMs = 1'000'000;

bool set_in_environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Sleeps `ns` (under a millisecond) where SDL's wait, counted in milliseconds, cannot.
void sleep_ns(std::int64_t ns) {
  timespec left{0, static_cast<long>(ns)};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace

struct WindowDevice::Impl {
  bool running = false;
  window::Picture picture;
  raster::FrameCache frames;  // the grid on show, in each phase it has been shown in
  SdlSpeaker speaker;
  bool sound = true;  // the speaker opens at start; else when the sound is first turned on
  ExitGuard guard{[this] { restore(); }};
  std::vector<Key> keys;  // typed since the last wait handed them over
  bool sound_toggled = false;  // F2 pressed an odd number of times since the last wait

  // Waits for events until `until_ns` (the end of a delay, -1: none) or `phase_ns` (-1:
  // none), and takes every one that came. A delay's end is kept to the nanosecond (SDL waits
  // in whole milliseconds, the rest is slept); a phase's to the millisecond, the display's
  // own grain.
  void pump(std::int64_t until_ns, std::int64_t phase_ns) {
    const bool precise = until_ns >= 0 && (phase_ns < 0 || until_ns <= phase_ns);
    if (!precise && phase_ns >= 0) until_ns = phase_ns;
    SDL_Event event;
    int got = 0;
    if (until_ns < 0) {
      got = SDL_WaitEvent(&event);
    } else {
      const std::int64_t left = until_ns - native::monotonic_ns();
      const std::int64_t ms = precise ? left / kNsPerMs : (left + kNsPerMs - 1) / kNsPerMs;
      if (ms > 0) {
        got = SDL_WaitEventTimeout(&event, static_cast<int>(std::min<std::int64_t>(ms, 1 << 30)));
      } else {
        if (left > 0) sleep_ns(left);
        got = SDL_PollEvent(&event);
      }
    }
    while (got) {
      handle(event);
      got = SDL_PollEvent(&event);
    }
  }

  // Starts opening the sound device; once only, later calls change nothing.
  void open_speaker() {
    sigset_t none;
    sigemptyset(&none);  // no signal is the window's to wait on
    speaker.start(none);
  }

  void handle(const SDL_Event& event);
  [[noreturn]] void quit() { guard.leave(0); }
  void restore();
};

void WindowDevice::Impl::handle(const SDL_Event& event) {
  switch (event.type) {
    // The window closed. Not a signal: SDL's handlers are off (set_sdl_hints), and SIGINT
    // and SIGTERM end the game by their default action, nothing of a terminal to give back.
    case SDL_QUIT:
      quit();
    case SDL_KEYDOWN: {
      const window::KeyDown down = window::from_key_down(event.key.keysym);
      if (down.command == window::Command::Quit) quit();
      if (down.command == window::Command::ToggleFullscreen) picture.toggle_fullscreen();
      if (down.command == window::Command::ToggleSound && event.key.repeat == 0)
        sound_toggled = !sound_toggled;
      if (down.key) keys.push_back(*down.key);
      break;
    }
    case SDL_TEXTINPUT:
      for (const Key& key : window::from_text(event.text.text)) keys.push_back(key);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) picture.repaint();
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) picture.refit();
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      picture.refit();
      break;
    default:
      break;
  }
}

void WindowDevice::Impl::restore() {
  if (!running) return;
  running = false;
  picture.close();
  // SDL's video stays up until the process ends, when the server frees what is left. Its
  // quit syncs SDL's second X connection, on which a wake-up message to the window just
  // closed may be refused only now (BadWindow), and Xlib's default handler would then end
  // the game with status 1. So the sound does not take SDL down with it either.
  close_speaker(speaker, guard);
}

WindowDevice::WindowDevice(bool sound) : impl_(std::make_unique<Impl>()) { impl_->sound = sound; }

WindowDevice::~WindowDevice() { restore(); }

bool WindowDevice::display_present() {
  return set_in_environment("DISPLAY") || set_in_environment("WAYLAND_DISPLAY");
}

bool WindowDevice::start(std::string& error) {
  Impl& d = *impl_;
  if (d.running) return true;
  // The speaker's thread sets the game's hints too when it opens the sound; set here first,
  // its settings change nothing that this thread reads meanwhile. SIGINT and SIGTERM keep
  // their usual meaning: nothing of the terminal needs restoring.
  set_sdl_hints();
  // A game waiting at a prompt is no reason to keep the screen awake, nor to switch off
  // the desktop's compositor.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The picture goes to the display as it is, rectangle by rectangle: through a GPU
  // texture every blink of the cursor would upload the whole window.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The game needs no compose sequences, and Xlib's parse of the locale's table (thousands of
  // lines for UTF-8) was ten of the first frame's 25 ms. Only where SDL takes X11 (a display
  // and no driver asked for, so X11 comes first): on Wayland, xkbcommon finds an empty table
  // unreadable and says so.
  if (set_in_environment("DISPLAY") && !set_in_environment("SDL_VIDEODRIVER"))
    setenv("XCOMPOSEFILE", "/dev/null", 0);
  if (!window::open_display(error)) {
    SDL_Quit();
    return false;
  }
  if (!d.picture.open(kTitle, error)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    return false;
  }
  SDL_StartTextInput();
  d.guard.arm();
  if (d.sound) d.open_speaker();
  d.running = true;
  return true;
}

void WindowDevice::restore() { impl_->restore(); }

Device::Traits WindowDevice::traits() const {
  Traits traits;
  traits.blink_phases = true;
  traits.cursor_phases = true;
  return traits;
}

void WindowDevice::present(const Frame& frame) {
  Impl& d = *impl_;
  if (!d.running) return;
  const raster::FrameCache::Update update = d.frames.show(frame.grid, frame.phase);
  if (!update.changed.empty()) d.picture.show({update.rgba, raster::kFrameBytes}, update.changed);
}

void WindowDevice::wait(const Wait& wait, Wake& wake) {
  Impl& d = *impl_;
  if (!d.running) {  // the window is closed: no key comes again
    wake.ended = true;
    return;
  }
  const bool delay = wait.what == Awaiting::Time;
  if (delay && wait.until_ns - native::monotonic_ns() <= 0) return;
  d.pump(delay ? wait.until_ns : -1, wait.phase_ns);
  wake.keys.swap(d.keys);
  wake.sound_toggled = std::exchange(d.sound_toggled, false);
}

std::int64_t WindowDevice::monotonic_ns() { return native::monotonic_ns(); }

void WindowDevice::tone(int hz, std::int64_t) { impl_->speaker.set(hz); }

void WindowDevice::silence(std::int64_t) { impl_->speaker.set(0); }

// The tone of the moment, if any, comes after this and waits in the speaker for its device.
void WindowDevice::sound_off(bool off) {
  Impl& d = *impl_;
  d.picture.set_title(off ? kTitleSoundOff : kTitle);
  if (!off && d.running) d.open_speaker();
}

// A window has no bell of its own; the game never rings one.
void WindowDevice::bell() {}

std::int64_t WindowDevice::calendar_seconds() { return native::calendar_seconds(); }

void WindowDevice::leave(int status) { impl_->guard.leave(status); }

}  // namespace con

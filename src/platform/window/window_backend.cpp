// SPDX-License-Identifier: MIT
// The window's event loop: it sleeps in SDL's event wait up to the next deadline (the end
// of a delay, the next cursor or blink phase), draws only at the game's blocking points,
// and repaints from the last frame when the window asks.
#include "platform/window/window_backend.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "console/pacing.h"
#include "console/raster.h"
#include "platform/sdl_audio/sdl_speaker.h"
#include "platform/window/display.h"
#include "platform/window/keys.h"
#include "platform/window/picture.h"

namespace con {

namespace {

constexpr const char* kTitle = "BLACK JACK";
constexpr std::int64_t kNsPerMs = 1'000'000;

WindowBackend* g_running = nullptr;  // closed by atexit if nothing else did

void restore_at_exit() {
  if (g_running != nullptr) g_running->restore();
}

bool set_in_environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

bool any_cell_blinks(const Grid& grid) {
  for (int y = 1; y <= Grid::kRows; ++y)
    for (int x = 1; x <= Grid::kCols; ++x)
      if (grid.at(x, y).attr & 0x80) return true;
  return false;
}

// Sleeps `ns` (under a millisecond) where SDL's wait, counted in milliseconds, cannot.
void sleep_ns(std::int64_t ns) {
  timespec left{0, static_cast<long>(ns)};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace

struct WindowBackend::Impl {
  bool running = false;
  bool sound_closed = true;  // false: the sound device's threads are stuck, see leave()
  window::Picture picture;
  SdlSpeaker speaker;
  Pacing pacing;
  std::deque<Key> keys;  // typed ahead, waiting for a read

  // What is on show: the grid, whether the cursor is, and the phase it was drawn in.
  Grid shown;
  bool drawn = false;
  bool cursor = false;
  bool blinks = false;
  raster::Phase phase;
  std::int64_t epoch_ns = 0;  // the first frame: the display's phases count from it
  // The grid on show drawn in each phase it has been shown in: a blink draws nothing anew.
  std::vector<std::pair<raster::Phase, std::vector<std::uint8_t>>> frames;

  std::int64_t elapsed_ms(std::int64_t now_ns) const { return (now_ns - epoch_ns) / kNsPerMs; }

  raster::Phase phase_now(std::int64_t now_ns) const {
    raster::Phase p = raster::phase_at(elapsed_ms(now_ns), cursor);
    if (!blinks) p.blink_shown = true;
    if (!cursor) p.cursor_on = false;
    return p;
  }

  // The next moment the picture changes by itself; -1 when it never does.
  std::int64_t next_phase_ns(std::int64_t now_ns) const {
    if (!drawn || (!cursor && !blinks)) return -1;
    const std::int64_t elapsed = elapsed_ms(now_ns);
    return epoch_ns + (elapsed + raster::ms_to_next_phase(elapsed, cursor)) * kNsPerMs;
  }

  const std::vector<std::uint8_t>& frame_in(raster::Phase p) {
    for (const auto& [drawn_in, frame] : frames)
      if (drawn_in == p) return frame;
    frames.emplace_back(p, std::vector<std::uint8_t>(raster::kFrameBytes));
    raster::draw(shown, p, frames.back().second);
    return frames.back().second;
  }

  // The phase changed on the same grid: without blinking characters only the cursor's
  // cell can differ.
  void draw(bool same_grid) {
    std::optional<window::Box> changed;
    if (same_grid && !blinks)
      changed = window::Box{(shown.cursor_x() - 1) * raster::kCellWidth, (shown.cursor_y() - 1) * raster::kCellHeight,
                            raster::kCellWidth, raster::kCellHeight};
    picture.show(frame_in(phase), changed);
  }

  // A blocking point: shows `grid` unless exactly that is on show already.
  void show(const Grid& grid, bool with_cursor) {
    const std::int64_t now = monotonic_ns();
    if (!drawn) epoch_ns = now;
    const bool same = drawn && grid == shown && with_cursor == cursor;
    const bool same_grid = drawn && grid == shown;
    if (!same) {
      if (!same_grid) frames.clear();
      shown = grid;
      cursor = with_cursor;
      blinks = any_cell_blinks(grid);
    }
    const raster::Phase p = phase_now(now);
    if (same && p == phase) return;
    phase = p;
    drawn = true;
    draw(same_grid);
  }

  void follow_phase() {
    if (!drawn) return;
    const raster::Phase p = phase_now(monotonic_ns());
    if (p == phase) return;
    phase = p;
    draw(true);
  }

  // Waits for events until `until_ns` (-1: no limit), takes every one that came, and keeps
  // the cursor and blink phases. A delay's end is kept to the nanosecond (SDL waits in whole
  // milliseconds, the rest is slept); a phase's to the millisecond, the display's own grain.
  void pump(std::int64_t until_ns) {
    const std::int64_t phase_ns = next_phase_ns(monotonic_ns());
    const bool precise = until_ns >= 0 && (phase_ns < 0 || until_ns <= phase_ns);
    if (!precise && phase_ns >= 0) until_ns = phase_ns;
    SDL_Event event;
    int got = 0;
    if (until_ns < 0) {
      got = SDL_WaitEvent(&event);
    } else {
      const std::int64_t left = until_ns - monotonic_ns();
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
    follow_phase();
  }

  void handle(const SDL_Event& event);
  [[noreturn]] void quit();
  void restore();
  [[noreturn]] void leave(int status) const;
};

void WindowBackend::Impl::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:  // the window closed, or SIGINT or SIGTERM
      quit();
    case SDL_KEYDOWN: {
      const window::KeyDown down = window::from_key_down(event.key.keysym);
      if (down.command == window::Command::Quit) quit();
      if (down.command == window::Command::ToggleFullscreen) picture.toggle_fullscreen();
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

void WindowBackend::Impl::quit() {
  restore();
  leave(0);
}

// A sound thread stuck in the device may hold locks that exit() would wait for (the disk
// driver's stdio stream), or run on while the statics it uses are destroyed.
void WindowBackend::Impl::leave(int status) const {
  if (!sound_closed) {
    std::fflush(stdout);
    ::_exit(status);
  }
  std::exit(status);
}

void WindowBackend::Impl::restore() {
  if (!running) return;
  running = false;
  picture.close();
  // SDL's video stays up until the process ends, when the server frees what is left. Its
  // quit syncs SDL's second X connection, on which a wake-up message to the window just
  // closed may be refused only now (BadWindow), and Xlib's default handler would then end
  // the game with status 1. So the sound does not take SDL down with it either.
  sound_closed = speaker.stop();
}

WindowBackend::WindowBackend() : impl_(std::make_unique<Impl>()) {}

WindowBackend::~WindowBackend() {
  restore();
  if (g_running == this) g_running = nullptr;
}

bool WindowBackend::display_present() {
  return set_in_environment("DISPLAY") || set_in_environment("WAYLAND_DISPLAY");
}

bool WindowBackend::start(std::string& error) {
  Impl& d = *impl_;
  if (d.running) return true;
  // The speaker's thread sets these same hints when it opens the sound; set here first,
  // its settings change nothing that this thread reads meanwhile. SIGINT and SIGTERM keep
  // their usual meaning: nothing of the terminal needs restoring.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, "blackjack");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "speaker");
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
  static const bool registered = std::atexit(restore_at_exit) == 0;
  (void)registered;
  sigset_t none;
  sigemptyset(&none);  // no signal is the window's to wait on
  d.speaker.start(none);
  d.running = true;
  g_running = this;
  return true;
}

void WindowBackend::restore() { impl_->restore(); }

Key WindowBackend::read_key(const Grid& screen, bool line_input) {
  Impl& d = *impl_;
  d.pacing.interrupt();
  if (!d.running) return Key::end();
  d.show(screen, line_input);
  for (;;) {
    if (!d.keys.empty()) {
      const Key key = d.keys.front();
      d.keys.pop_front();
      return key;
    }
    d.pump(-1);
  }
}

void WindowBackend::delay(const Grid& screen, int ms) {
  Impl& d = *impl_;
  if (!d.running) return;
  d.show(screen, false);
  const std::int64_t deadline = d.pacing.next_deadline(monotonic_ns(), ms);
  while (deadline - monotonic_ns() > 0) d.pump(deadline);
}

void WindowBackend::tone(int hz) { impl_->speaker.set(hz); }

void WindowBackend::silence() { impl_->speaker.set(0); }

// A window has no bell of its own; the game never rings one.
void WindowBackend::bell() {}

std::int64_t WindowBackend::calendar_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

void WindowBackend::exit(const Grid& screen, int status) {
  if (impl_->running) impl_->show(screen, false);
  restore();
  impl_->leave(status);
}

}  // namespace con

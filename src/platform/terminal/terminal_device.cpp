// SPDX-License-Identifier: MIT
// The terminal device: the event loop behind the session's waits (keys, signals and the
// clock), and the one way back to the terminal as it was.
#include "platform/terminal/terminal_device.h"

#include <langinfo.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "console/pacing.h"
#include "platform/sdl_audio/exit_guard.h"
#include "platform/sdl_audio/sdl_speaker.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_type.h"
#include "platform/terminal/tty.h"
#include "platform/terminal/utf8_probe.h"

namespace con {

namespace {

constexpr int kInputFd = STDIN_FILENO;
constexpr int kOutputFd = STDOUT_FILENO;

TerminalDevice::Poll g_wait = ::ppoll;  // replaced by tests that make it fail

std::int64_t monotonic_ms() { return con::monotonic_ns() / 1'000'000; }

bool codeset_is(const char* name) { return std::strcmp(nl_langinfo(CODESET), name) == 0; }

// How long the terminal has to answer whether it shows UTF-8; without an answer in time
// the game uses the stand-ins, which every terminal shows.
constexpr int kProbeWaitMs = 100;

// The user's locale. A plain C or POSIX one (no locale set at all, most often, as over
// SSH) says nothing of the terminal: the terminal is asked, and gets UTF-8 where it shows
// it and the system has it. An explicit other code set is the terminal's own and is kept:
// its screens use the stand-ins. UTF-8 sent to a terminal that shows bytes is worse than
// wrong glyphs: the bytes 0x80-0x9F in it are controls there (0x9A asks for the device
// attributes, 0x90 opens a string that swallows what follows).
bool choose_utf8_locale(std::string& typed) {
  std::setlocale(LC_ALL, "");
  if (codeset_is("UTF-8")) return true;
  if (!codeset_is("ANSI_X3.4-1968")) return false;
  if (term::terminal_shows_utf8(kInputFd, kOutputFd, kProbeWaitMs, typed) != true) return false;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) return false;
  return codeset_is("UTF-8");
}

}  // namespace

struct TerminalDevice::Impl {
  bool running = false;
  bool vga_colours = true;
  std::string exit_note;  // for standard error once the terminal is given back
  term::Renderer renderer;
  term::KeyDecoder decoder;
  SdlSpeaker speaker;
  ExitGuard guard{[this] { restore(); }};
  std::vector<Key> keys;  // typed since the last wait handed them over
  bool input_ended = false;
  bool interrupted = false;  // the game was stopped since the last wait
  const Grid* screen = nullptr;  // the screen last drawn, repainted after a resize
  bool cursor = false;
  // While the terminal is too small for the game the notice shows and the game is paused:
  // its delays stand still, keys typed are dropped, the speaker is silent.
  bool paused = false;
  std::int64_t paused_since_ns = 0;
  std::int64_t paused_before_ns = 0;  // the length of the pauses that are over
  int paused_hz = 0;

  void draw(const Grid& grid, bool with_cursor) {
    screen = &grid;
    cursor = with_cursor;
    renderer.draw(grid, with_cursor);
    follow_size();
  }
  void redraw() {
    if (screen != nullptr) draw(*screen, cursor);
  }
  void follow_size() {
    if (renderer.too_small() == paused) return;
    paused = !paused;
    if (paused) {
      paused_since_ns = con::monotonic_ns();
      paused_hz = speaker.frequency();
      speaker.set(0);
    } else {
      paused_before_ns += con::monotonic_ns() - paused_since_ns;
      speaker.set(paused_hz);
      interrupted = true;
    }
  }
  // How long the game has been paused in all, up to now.
  std::int64_t paused_ns() const {
    return paused_before_ns + (paused ? con::monotonic_ns() - paused_since_ns : 0);
  }
  void queue(const std::vector<Key>& typed) {
    if (!paused) keys.insert(keys.end(), typed.begin(), typed.end());
  }

  // Nanoseconds until the decoder gives up waiting for the rest of a key, -1 for none.
  std::int64_t decoder_timeout_ns() const {
    const auto deadline = decoder.deadline();
    if (!deadline) return -1;
    // One more millisecond: the decoder counts in whole milliseconds.
    return std::max<std::int64_t>(0, (*deadline + 1) * 1'000'000 - con::monotonic_ns());
  }

  // Waits up to `timeout_ns` (-1: no limit) for keys or signals, and takes what came.
  void pump(std::int64_t timeout_ns);
  void read_input();
  void end_input();
  void on_signal(int sig);
  void suspend();
  // Gives the terminal back with every signal held, so that nothing cuts the way out short;
  // what came meanwhile takes effect after it, by its default action.
  void restore() {
    sigset_t previous;
    term::signals::hold_all(&previous);
    give_back();
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }
  [[noreturn]] void end_by(int sig) {
    term::signals::hold_all();
    give_back();
    guard.write_notes();
    term::signals::die_by(sig);
  }
  void give_back() {
    if (!running) return;
    running = false;
    if (!term::tty::begin_restore()) return;  // a crash handler did it
    undo();
    term::tty::end_restore();
  }
  void undo();
  // The wait cannot go on: the terminal back, one line on standard error, status 1.
  [[noreturn]] void fail(const std::string& reason);
};

void TerminalDevice::Impl::pump(std::int64_t timeout_ns) {
  pollfd fds[2] = {{input_ended ? -1 : kInputFd, POLLIN, 0}, {term::signals::wake_fd(), POLLIN, 0}};
  // To the nanosecond: a timeout in whole milliseconds would wake each frame up to 1 ms late.
  timespec timeout{static_cast<time_t>(timeout_ns / 1'000'000'000), static_cast<long>(timeout_ns % 1'000'000'000)};
  const int ready = g_wait(fds, 2, timeout_ns < 0 ? nullptr : &timeout, nullptr);
  if (ready < 0) {
    // EINTR: the signal is in the pipe for the next round. Any other error would come back
    // at once on every round, a busy loop.
    if (errno == EINTR || errno == EAGAIN) return;
    fail(std::string("no se puede esperar a las teclas: ") + std::strerror(errno));
  }
  if (fds[1].revents & POLLIN) {
    for (int sig : term::signals::take()) on_signal(sig);
  }
  if (!input_ended && (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) read_input();
  queue(decoder.tick(monotonic_ms()));
}

void TerminalDevice::Impl::read_input() {
  char buffer[4096];
  const ssize_t n = ::read(kInputFd, buffer, sizeof buffer);
  if (n > 0) {
    queue(decoder.feed(std::string_view(buffer, static_cast<std::size_t>(n)), monotonic_ms()));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    end_input();  // the terminal is closed
  }
}

void TerminalDevice::Impl::end_input() {
  queue(decoder.finish());
  input_ended = true;
}

void TerminalDevice::Impl::on_signal(int sig) {
  switch (sig) {
    case term::signals::kResized:  // the size did change, maybe back to what it was
      renderer.repaint();
      redraw();
      break;
    case SIGWINCH:  // from kill: the size may be as it was, and then nothing is sent
      if (renderer.size_changed()) {
        renderer.repaint();
        redraw();
      }
      break;
    case SIGCONT: {  // continued by someone else's SIGSTOP: the modes may have been changed
      std::string ignored;
      term::tty::enter_game_mode(ignored);
      renderer.repaint();
      redraw();
      break;
    }
    case SIGTSTP:
      suspend();
      break;
    default:  // SIGINT, SIGTERM, SIGHUP and the other ending ones: the game ends at once
      if (term::signals::ends_game(sig)) end_by(sig);
  }
}

void TerminalDevice::Impl::suspend() {
  const int hz = speaker.frequency();
  speaker.set(0);
  {
    const term::tty::BackgroundAllowed allowed;
    renderer.leave();
    term::tty::restore_modes();
    term::tty::give_up_claim();
  }
  std::vector<int> noted;
  for (std::string held;;) {
    term::signals::stop_now();
    // Back from the stop. The SIGCONT that woke us is already noted: this repaint serves it.
    bool continued = false;
    for (int sig : term::signals::take()) {
      continued = continued || sig == SIGCONT;
      if (std::find(noted.begin(), noted.end(), sig) == noted.end()) noted.push_back(sig);
    }
    if (std::any_of(noted.begin(), noted.end(), term::signals::ends_game)) break;
    // Continued by `bg`: stopped again at once, without the terminal. Another game that took
    // the terminal meanwhile keeps it, and this one waits for the next `fg`. A stop that
    // comes back without a SIGCONT never happened (the kernel drops it in a process group no
    // shell is left to continue): the game goes on as it can rather than try again and again.
    if (continued && !term::tty::in_foreground(kInputFd)) continue;
    if (term::tty::renew_claim(held)) break;
    term::tty::tell(held);
    if (!continued) break;
  }
  noted.erase(std::remove(noted.begin(), noted.end(), SIGCONT), noted.end());
  // Ended while stopped: the terminal is the user's already, and stays so.
  for (int sig : noted)
    if (term::signals::ends_game(sig)) end_by(sig);
  std::string ignored;
  term::tty::enter_game_mode(ignored);
  renderer.repaint();
  redraw();
  if (paused) {
    paused_hz = hz;  // it sounds again when the notice goes
  } else {
    speaker.set(hz);
  }
  interrupted = true;
  for (int sig : noted) on_signal(sig);
}

void TerminalDevice::Impl::fail(const std::string& reason) {
  restore();
  const std::string line = "blackjack: " + reason + "\n";
  [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
  guard.leave(1);
}

// The terminal first: the sound device may keep the rest waiting (for a bounded time).
void TerminalDevice::Impl::undo() {
  speaker.set(0);
  renderer.stop();
  term::tty::restore_modes();
  guard.close(speaker);
  term::tty::restore_stderr();
  term::signals::uninstall();
}

TerminalDevice::TerminalDevice(bool vga_colours) : impl_(std::make_unique<Impl>()) {
  impl_->vga_colours = vga_colours;
}

TerminalDevice::~TerminalDevice() { restore(); }

bool TerminalDevice::start(std::string& error) {
  Impl& d = *impl_;
  if (d.running) return true;
  if (!::isatty(kInputFd) || !::isatty(kOutputFd)) {
    error = "la entrada y la salida deben ser un terminal";
    return false;
  }
  if (!term::usable_terminal_type(std::getenv("TERM"), error)) return false;
  if (!term::tty::claim(kInputFd, error) || !term::tty::save(kInputFd, error)) return false;
  d.guard.arm();
  // Our handlers go in before curses starts, so that it installs none of its own.
  if (!term::signals::install(error)) return false;
  // Game mode first: the locale may depend on the terminal's answer to a query.
  if (!term::tty::enter_game_mode(error)) {
    d.undo();
    return false;
  }
  std::string typed;
  const bool utf8 = choose_utf8_locale(typed);
  // The locale was set and curses starts before the speaker's thread exists: neither is
  // thread-safe, and SDL and the sound server's library read the environment and the locale
  // as the device opens.
  term::Renderer::Setup setup;
  setup.unicode = utf8;
  setup.vga = d.vga_colours;
  if (!d.renderer.start(kOutputFd, setup, error)) {
    d.undo();
    return false;
  }
  term::tty::set_crash_reset(kOutputFd, d.renderer.crash_reset());
  d.decoder = term::KeyDecoder(utf8);
  for (const auto& [bytes, key] : d.renderer.key_sequences()) d.decoder.add_sequence(bytes, key);
  d.queue(d.decoder.feed(typed, monotonic_ms()));  // typed ahead while the terminal was asked
  term::tty::silence_stderr();
  d.speaker.start(term::signals::handled_set());  // last: see the renderer's start above
  d.running = true;
  return true;
}

void TerminalDevice::restore() { impl_->restore(); }

void TerminalDevice::present(const Frame& frame) {
  if (impl_->running) impl_->draw(frame.grid, frame.cursor);
}

void TerminalDevice::wait(const Wait& wait, Wake& wake) {
  Impl& d = *impl_;
  if (!d.running) {  // the terminal is given back: no key comes again
    wake.ended = true;
    return;
  }
  const bool reading = wait.what != Awaiting::Time;
  const std::int64_t paused_at_start = d.paused_ns();
  for (;;) {
    const std::int64_t decoder_timeout = d.decoder_timeout_ns();
    if (d.paused) {  // the game stands still until the notice goes
      d.pump(decoder_timeout);
      continue;
    }
    if (reading) {
      if (!d.keys.empty() || d.input_ended) break;
      d.pump(decoder_timeout);
      continue;
    }
    const std::int64_t left_ns = wait.until_ns + (d.paused_ns() - paused_at_start) - con::monotonic_ns();
    if (left_ns <= 0) break;
    d.pump(decoder_timeout >= 0 ? std::min(left_ns, decoder_timeout) : left_ns);
  }
  wake.keys.swap(d.keys);
  wake.ended = d.input_ended;
  wake.stood_still_ns = d.paused_ns() - paused_at_start;
  wake.interrupted = d.interrupted;
  d.interrupted = false;
}

std::int64_t TerminalDevice::monotonic_ns() { return con::monotonic_ns(); }

void TerminalDevice::tone(int hz, std::int64_t) { impl_->speaker.set(hz); }

void TerminalDevice::silence(std::int64_t) { impl_->speaker.set(0); }

void TerminalDevice::bell() { impl_->renderer.bell(); }

std::int64_t TerminalDevice::calendar_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

void TerminalDevice::leave(int status) {
  restore();
  // The game's last words, where the terminal keeps them: leaving its alternate screen
  // took them away with the game's screen.
  if (!impl_->exit_note.empty()) {
    const std::string line = "blackjack: " + impl_->exit_note + "\n";
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
  }
  impl_->guard.leave(status);
}

void TerminalDevice::exit_note(std::string_view text) { impl_->exit_note = text; }

void TerminalDevice::replace_wait(Poll poll) { g_wait = poll != nullptr ? poll : ::ppoll; }

}  // namespace con

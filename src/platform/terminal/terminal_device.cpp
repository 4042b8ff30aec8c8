// SPDX-License-Identifier: MIT
// The terminal device: the event loop behind the session's waits (keys, signals and the
// clock), and the one way back to the terminal as it was.
#include "platform/terminal/terminal_device.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/native/clock.h"
#include "platform/native/error_line.h"
#include "platform/native/exit_guard.h"
#include "platform/native/input_wait.h"
#include "platform/native/locale.h"
#include "platform/native/standard_fds.h"
#include "platform/native/undo_stack.h"
#include "platform/sdl_audio/sdl_speaker.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_type.h"
#include "platform/terminal/tty.h"
#include "platform/terminal/utf8_probe.h"

namespace con {

namespace {

TerminalDevice::Poll g_wait = ::ppoll;  // replaced by tests that make it fail
std::string g_failing_step;  // a start-up step tests make fail

std::int64_t monotonic_ms() { return native::monotonic_ns() / 1'000'000; }

// How long the terminal has to answer at start; without an answer in time the game uses
// the stand-ins, which every terminal shows, and no synchronized output.
constexpr int kProbeWaitMs = 100;

// The user's locale, and whether the terminal has synchronized output: the terminal is
// asked that in every locale, and in a plain C or POSIX one (no locale set at all, most
// often, as over SSH), which says nothing of the terminal, whether it shows UTF-8 too, in the
// same round trip; it then gets UTF-8 where it shows it and the system has it. An explicit
// other code set is the terminal's own and is kept: its screens use the stand-ins. UTF-8
// sent to a terminal that shows bytes is worse than wrong glyphs: the bytes 0x80-0x9F in it
// are controls there (0x9A asks for the device attributes, 0x90 opens a string that
// swallows what follows).
bool choose_utf8_locale(int in_fd, int out_fd, std::string& typed, bool& synchronized) {
  const bool utf8_locale = native::use_user_locale();
  const bool ask = native::codeset_is("ANSI_X3.4-1968");
  const term::TerminalAnswers answers =
      term::ask_terminal(in_fd, out_fd, kProbeWaitMs, ask, typed);
  synchronized = answers.synchronized();
  if (utf8_locale) return true;
  if (!ask || answers.utf8() != true) return false;
  return native::use_utf8_characters();
}

// Whether a test makes the start-up step `name` fail before it runs, as if it had failed.
bool failed_for_test(std::string_view name, std::string& error) {
  if (name != g_failing_step) return false;
  error = "fallo de prueba en " + std::string(name);
  return true;
}

}  // namespace

struct TerminalDevice::Impl {
  bool running = false;
  bool vga_colours = true;
  bool sound = true;
  int in_fd = STDIN_FILENO;
  int out_fd = STDOUT_FILENO;
  native::UndoStack undo;  // what start-up took over, each with its way back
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
      paused_since_ns = native::monotonic_ns();
      paused_hz = speaker.frequency();
      speaker.set(0);
    } else {
      paused_before_ns += native::monotonic_ns() - paused_since_ns;
      speaker.set(paused_hz);
      interrupted = true;
    }
  }
  // How long the game has been paused in all, up to now.
  std::int64_t paused_ns() const {
    return paused_before_ns + (paused ? native::monotonic_ns() - paused_since_ns : 0);
  }
  void queue(const std::vector<Key>& typed) {
    if (!paused) keys.insert(keys.end(), typed.begin(), typed.end());
  }

  // Nanoseconds until the decoder gives up waiting for the rest of a key, -1 for none.
  std::int64_t decoder_timeout_ns() const {
    const auto deadline = decoder.deadline();
    if (!deadline) return -1;
    // One more millisecond: the decoder counts in whole milliseconds.
    return std::max<std::int64_t>(0, (*deadline + 1) * 1'000'000 - native::monotonic_ns());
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
    undo.undo_all();
    term::tty::end_restore();
  }
  bool start(std::string& error);
  // The wait cannot go on: the terminal back, one line on standard error, status 1.
  [[noreturn]] void fail(const std::string& reason);
};

void TerminalDevice::Impl::pump(std::int64_t timeout_ns) {
  pollfd fds[2] = {{input_ended ? -1 : in_fd, POLLIN, 0}, {term::signals::wake_fd(), POLLIN, 0}};
  const int ready = native::wait_for_input(fds, 2, timeout_ns, g_wait);
  if (ready < 0) {
    // EINTR: the signal is in the pipe for the next round. Any other error would come back
    // at once on every round, a busy loop.
    if (errno == EINTR || errno == EAGAIN) return;
    fail(std::string("no se puede esperar a las teclas: ") + std::strerror(errno));
  }
  if (fds[1].revents & POLLIN) {
    for (int sig : term::signals::take()) on_signal(sig);
  }
  if (!input_ended && native::readable(fds[0])) read_input();
  queue(decoder.tick(monotonic_ms()));
}

void TerminalDevice::Impl::read_input() {
  char buffer[4096];
  const ssize_t n = ::read(in_fd, buffer, sizeof buffer);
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
    if (continued && !term::tty::in_foreground(in_fd)) continue;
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
  native::tell(reason);
  guard.leave(1);
}

// Each step pushes its way back; a failure undoes what the steps before it took, last first,
// and so does the way back at the end. The terminal is given back before the sound closes:
// the sound device may keep the rest waiting (for a bounded time).
bool TerminalDevice::Impl::start(std::string& error) {
  if (!native::is_terminal(in_fd) || !native::is_terminal(out_fd)) {
    error = "la entrada y la salida deben ser un terminal";
    return false;
  }
  if (!term::usable_terminal_type(std::getenv("TERM"), error)) return false;
  if (failed_for_test("claim", error) || !term::tty::claim(in_fd, error)) return false;
  undo.push(term::tty::release_claim);
  if (failed_for_test("save", error) || !term::tty::save(in_fd, error)) return false;
  guard.arm();
  undo.push([this] { guard.disarm(); });
  // Our handlers go in before curses starts, so that it installs none of its own.
  if (failed_for_test("signals", error) || !term::signals::install(error)) return false;
  undo.push(term::signals::uninstall);
  // Sound libraries write to standard error; nothing but the screen may reach the terminal.
  term::tty::silence_stderr();
  undo.push(term::tty::restore_stderr);
  // The sound closes after the terminal is given back, and before standard error is.
  undo.push([this] { close_speaker(speaker, guard); });
  // Game mode first: the locale may depend on the terminal's answer to a query.
  if (failed_for_test("modes", error) || !term::tty::enter_game_mode(error)) return false;
  undo.push(term::tty::restore_modes);
  std::string typed;
  bool synchronized = false;
  const bool utf8 = choose_utf8_locale(in_fd, out_fd, typed, synchronized);
  // The locale was set and curses starts before the speaker's thread exists: neither is
  // thread-safe, and SDL and the sound server's library read the environment and the locale
  // as the device opens.
  term::Renderer::Setup setup;
  setup.unicode = utf8;
  setup.vga = vga_colours;
  setup.synchronized = synchronized;
  if (failed_for_test("renderer", error) || !renderer.start(out_fd, setup, error)) return false;
  undo.push([this] { renderer.stop(); });
  term::tty::set_crash_reset(out_fd, renderer.crash_reset());
  undo.push([] { term::tty::set_crash_reset(-1, {}); });
  decoder = term::KeyDecoder(utf8);
  for (const auto& [bytes, key] : renderer.key_sequences()) decoder.add_sequence(bytes, key);
  queue(decoder.feed(typed, monotonic_ms()));  // typed ahead while the terminal was asked
  if (sound) speaker.start(term::signals::handled_set());  // last: see the renderer's start above
  undo.push([this] { speaker.set(0); });
  return true;
}

TerminalDevice::TerminalDevice(bool vga_colours, int input_fd, int output_fd, bool sound)
    : impl_(std::make_unique<Impl>()) {
  impl_->vga_colours = vga_colours;
  impl_->sound = sound;
  impl_->in_fd = input_fd;
  impl_->out_fd = output_fd;
}

TerminalDevice::~TerminalDevice() { restore(); }

bool TerminalDevice::start(std::string& error) {
  Impl& d = *impl_;
  if (d.running) return true;
  if (!d.start(error)) {
    d.undo.undo_all();
    return false;
  }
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
    const std::int64_t left_ns = wait.until_ns + (d.paused_ns() - paused_at_start) - native::monotonic_ns();
    if (left_ns <= 0) break;
    d.pump(decoder_timeout >= 0 ? std::min(left_ns, decoder_timeout) : left_ns);
  }
  wake.keys.swap(d.keys);
  wake.ended = d.input_ended;
  wake.stood_still_ns = d.paused_ns() - paused_at_start;
  wake.interrupted = d.interrupted;
  d.interrupted = false;
}

std::int64_t TerminalDevice::monotonic_ns() { return native::monotonic_ns(); }

void TerminalDevice::tone(int hz, std::int64_t) { impl_->speaker.set(hz); }

void TerminalDevice::silence(std::int64_t) { impl_->speaker.set(0); }

void TerminalDevice::bell() { impl_->renderer.bell(); }

std::int64_t TerminalDevice::calendar_seconds() { return native::calendar_seconds(); }

void TerminalDevice::leave(int status) {
  restore();
  // The game's last words, where the terminal keeps them: leaving its alternate screen
  // took them away with the game's screen.
  if (!impl_->exit_note.empty()) native::tell(impl_->exit_note);
  impl_->guard.leave(status);
}

void TerminalDevice::exit_note(std::string_view text) { impl_->exit_note = text; }

void TerminalDevice::replace_wait(Poll poll) { g_wait = poll != nullptr ? poll : ::ppoll; }

void TerminalDevice::fail_step(std::string_view name) { g_failing_step = name; }

}  // namespace con

// SPDX-License-Identifier: MIT
// The line edition's event loop: the transcript's new lines written at every wait, typed lines
// read meanwhile, the speaker, Ctrl-Z.
#include "platform/line/line_device.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "console/line_text.h"
#include "console/spoken.h"
#include "console/transcript.h"
#include "platform/line/typed_lines.h"
#include "platform/native/clock.h"
#include "platform/native/error_line.h"
#include "platform/native/exit_guard.h"
#include "platform/native/input_wait.h"
#include "platform/native/locale.h"
#include "platform/native/quiet_stderr.h"
#include "platform/native/self_pipe.h"
#include "platform/native/undo_stack.h"
#include "platform/native/write_all.h"
#include "platform/sdl_audio/sdl_speaker.h"

namespace con {

namespace {

constexpr int kInputFd = STDIN_FILENO;
constexpr int kOutputFd = STDOUT_FILENO;

// Ctrl-Z is noted in a pipe and taken in the event loop, which silences the speaker before
// the game stops: stopped in the middle of a tone, the sound device would go on with it.
// Every other signal keeps its own action: the terminal's modes are never changed, so
// nothing needs giving back, and the sound ends with the process.
native::SelfPipe g_signal_pipe;

void note_signal(int) { g_signal_pipe.note(1); }

}  // namespace

struct LineDevice::Impl {
  bool running = false;
  bool utf8 = false;
  line::TypedLines typed{false};
  SdlSpeaker speaker;
  bool sound = true;  // false: the speaker is never opened
  ExitGuard guard{[this] { leave(); }};
  bool interrupted = false;  // stopped by Ctrl-Z since the last wait
  std::string exit_note;
  int stderr_copy = -1;        // standard error while the sound libraries' is /dev/null
  struct sigaction old_tstp {};
  struct sigaction old_pipe {};
  native::UndoStack undo;  // what start-up changed, each with its way back
  const Grid* shown = nullptr;  // the screen as the session last presented it

  // The lines the game wrote since the last blocking point, out before it blocks.
  void say() { say(transcript().take()); }
  // "?" alone on a line: the table as the screen shows it, said again.
  void recap() {
    if (shown != nullptr) say(transcript().recap(*shown));
  }
  void say(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
      out += spoken(line, utf8);
      out += '\n';
    }
    if (!out.empty() && !native::write_all(kOutputFd, out))
      fail(std::string("no se puede escribir la salida: ") + std::strerror(errno != 0 ? errno : EIO));
  }

  // Waits up to `timeout_ns` (-1: no limit) for typed input or a noted signal.
  void pump(std::int64_t timeout_ns);
  void read_input();
  void suspend();
  void catch_tstp();
  // Speaker, standard error and signals as they were; once.
  void leave();
  [[noreturn]] void end(int status);
  [[noreturn]] void fail(const std::string& reason) {
    exit_note = reason;
    end(1);
  }
};

void LineDevice::Impl::pump(std::int64_t timeout_ns) {
  pollfd fds[2] = {{typed.finished() ? -1 : kInputFd, POLLIN, 0}, {g_signal_pipe.read_fd(), POLLIN, 0}};
  const int ready = native::wait_for_input(fds, 2, timeout_ns);
  if (ready < 0) {
    // EINTR: a signal, noted in the pipe for the next round. Any other error would come
    // back at once on every round.
    if (errno == EINTR || errno == EAGAIN) return;
    fail(std::string("no se puede esperar a la entrada: ") + std::strerror(errno));
  }
  if (fds[1].revents & POLLIN) {
    g_signal_pipe.take();
    suspend();
  }
  if (!typed.finished() && native::readable(fds[0])) read_input();
}

void LineDevice::Impl::read_input() {
  char buffer[4096];
  const ssize_t n = ::read(kInputFd, buffer, sizeof buffer);
  if (n > 0) {
    typed.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    typed.finish();
  }
}

void LineDevice::Impl::suspend() {
  const int hz = speaker.frequency();
  speaker.set(0);
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  ::sigaction(SIGTSTP, &stop, nullptr);
  ::raise(SIGTSTP);  // the game stands here until it is continued
  catch_tstp();
  // A second Ctrl-Z typed before the first one took effect is the same one.
  g_signal_pipe.take();
  speaker.set(hz);
  interrupted = true;
}

void LineDevice::Impl::catch_tstp() {
  struct sigaction note {};
  note.sa_handler = note_signal;
  sigemptyset(&note.sa_mask);
  ::sigaction(SIGTSTP, &note, nullptr);
}

void LineDevice::Impl::leave() {
  if (!running) return;
  running = false;
  undo.undo_all();
}

void LineDevice::Impl::end(int status) {
  leave();
  if (!exit_note.empty()) native::tell(exit_note);
  guard.leave(status);
}

LineDevice::LineDevice(bool sound) : impl_(std::make_unique<Impl>()) { impl_->sound = sound; }

LineDevice::~LineDevice() { impl_->leave(); }

bool LineDevice::start(std::string& error) {
  Impl& d = *impl_;
  if (d.running) return true;
  if (!g_signal_pipe.open(error)) return false;
  // The lines go out in the locale's characters; without UTF-8, in ASCII stand-ins. Nothing
  // is asked of a terminal: the line edition sends it no escape sequence at all.
  d.utf8 = native::use_user_locale();
  d.typed = line::TypedLines(d.utf8);

  // Every write checks for errors: a reader gone, or a sound server gone, is an EPIPE then.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &d.old_pipe);
  d.undo.push([&d] { ::sigaction(SIGPIPE, &d.old_pipe, nullptr); });
  ::sigaction(SIGTSTP, nullptr, &d.old_tstp);
  if (d.old_tstp.sa_handler != SIG_IGN) {  // a shell without job control ignores it
    d.catch_tstp();
    d.undo.push([&d] { ::sigaction(SIGTSTP, &d.old_tstp, nullptr); });
  }

  // The sound libraries write to standard error; on a terminal that would be read out with
  // the game's lines.
  d.stderr_copy = native::silence_stderr();
  d.undo.push([&d] { native::restore_stderr(d.stderr_copy); });
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTSTP);  // noted by the game's own thread
  if (d.sound) d.speaker.start(blocked);
  d.undo.push([&d] { close_speaker(d.speaker, d.guard); });
  d.undo.push([&d] { d.speaker.set(0); });
  // A terminal's Ctrl-C ends the game at once, also during the long animations.
  transcript().pause_hint("Ctrl-C termina el juego.");
  d.running = true;
  d.guard.arm();
  return true;
}

Device::Traits LineDevice::traits() const {
  Traits traits;
  traits.scribe = &transcript();
  return traits;
}

// The screen is not shown, but kept in mind for the recap.
void LineDevice::present(const Frame& frame) { impl_->shown = &frame.grid; }

void LineDevice::wait(const Wait& wait, Wake& wake) {
  Impl& d = *impl_;
  if (!d.running) {
    wake.ended = true;
    return;
  }
  d.say();
  if (wait.what == Awaiting::Time) {
    for (;;) {
      const std::int64_t left_ns = wait.until_ns - native::monotonic_ns();
      if (left_ns <= 0) break;
      d.pump(left_ns);
    }
  } else {
    for (;;) {
      while (d.typed.take_alone('?')) d.recap();
      if (wait.what == Awaiting::Key) {
        // A pause for any key takes a whole line, answered by its first character.
        if (const auto key = d.typed.next_line()) wake.keys.push_back(*key);
      } else {
        // A line prompt gets its line whole, up to its Enter.
        while (const auto key = d.typed.next_key()) {
          wake.keys.push_back(*key);
          if (key->kind == Key::Kind::Char && key->ch == kEnter) break;
        }
      }
      if (!wake.keys.empty()) break;
      if (d.typed.ended()) {
        wake.ended = true;
        break;
      }
      d.pump(-1);
    }
  }
  wake.interrupted = d.interrupted;
  d.interrupted = false;
}

std::int64_t LineDevice::monotonic_ns() { return native::monotonic_ns(); }

std::int64_t LineDevice::calendar_seconds() { return native::calendar_seconds(); }

void LineDevice::tone(int hz, std::int64_t /*at_ns*/) { impl_->speaker.set(hz); }

void LineDevice::silence(std::int64_t /*at_ns*/) { impl_->speaker.set(0); }

// The game never rings the bell; a line of text has no sound of its own to give it.
void LineDevice::bell() {}

void LineDevice::leave(int status) {
  if (impl_->running) impl_->say();
  impl_->end(status);
}

void LineDevice::exit_note(std::string_view text) { impl_->exit_note = text; }

}  // namespace con

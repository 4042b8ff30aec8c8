// SPDX-License-Identifier: MIT
// The console operations the game calls, over one screen model and one session.
#include "console/console.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "console/line_input.h"
#include "console/session.h"
#include "console/scribe.h"

namespace con {

namespace {

// The console of this run: the screen, the session showing it, and the line discipline, in
// place (a program that attaches game after game allocates none of them again).
struct Console {
  Grid screen;
  std::optional<Session> session;
  std::optional<LineInput> input;
  std::string getchar_line;  // what getchar has left of its line
  std::size_t getchar_pos = 0;
  Scribe* scribe = nullptr;  // the device's
};

Console& console() {
  static Console c;
  return c;
}

Session& session() { return *console().session; }

void ring(int bells) {
  for (; bells > 0; --bells) session().bell();
}

// Every write is taken down for a device that has a scribe too: where it began, what it held
// and where it left the cursor.
int taken_down(std::string_view cp437, bool attributed) {
  Scribe* s = console().scribe;
  if (s == nullptr) return screen().write(cp437, attributed);
  const int x = screen().cursor_x();
  const int y = screen().cursor_y();
  const int bells = screen().write(cp437, attributed);
  s->write(x, y, cp437, screen().cursor_x(), screen().cursor_y());
  return bells;
}

// Formatted text goes to the screen as the formatter hands it over.
class AttributedSink final : public FormatSink {
 public:
  void write(std::string_view cp437) override { write_attributed(cp437); }
};

}  // namespace

LineReader cin;
PlainWriter cout{write_plain};

void attach(Device& device) {
  Console& s = console();
  s.screen.reset();
  s.input.reset();
  s.session.emplace(device, s.screen);
  s.input.emplace(s.screen, *s.session);
  s.getchar_line.clear();
  s.getchar_pos = 0;
  s.scribe = device.traits().scribe;
  if (s.scribe) s.scribe->reset();
  cin.attach(*s.input);
}

void detach() {
  Console& s = console();
  cin.detach();
  s.input.reset();
  s.session.reset();
  std::string().swap(s.getchar_line);
  s.getchar_pos = 0;
  if (s.scribe) s.scribe->reset();
  s.scribe = nullptr;
}

Grid& screen() { return console().screen; }

Scribe* scribe() { return console().scribe; }

void gotoxy(int x, int y) { screen().move_cursor(x, y); }

void textcolor(int c) {
  screen().set_attribute(static_cast<std::uint8_t>((screen().attribute() & kBackgroundBits) |
                                                   (c & (kBlinkBit | kForegroundBits))));
}

void textbackground(int c) {
  screen().set_attribute(static_cast<std::uint8_t>((screen().attribute() & (kBlinkBit | kForegroundBits)) |
                                                   ((c << kBackgroundShift) & kBackgroundBits)));
}

void clrscr() { screen().clear(); }

void write_attributed(std::string_view cp437) { ring(taken_down(cp437, true)); }

void write_attributed(std::string_view fmt, std::initializer_list<FormatArg> args) {
  AttributedSink out;
  format(out, fmt, args);
}

void write_plain(std::string_view cp437) { ring(taken_down(cp437, false)); }

void printf(const char* text) { write_plain(text ? text : ""); }

int getchar() {
  Console& s = console();
  if (s.getchar_pos >= s.getchar_line.size()) {
    auto line = s.input->read_line();
    if (!line) return EOF;
    s.getchar_line = line->text;
    if (line->complete) s.getchar_line += '\n';
    s.getchar_pos = 0;
  }
  return static_cast<unsigned char>(s.getchar_line[s.getchar_pos++]);
}

void fflush(std::FILE* stream) {
  if (stream != stdin) return;
  console().getchar_line.clear();
  console().getchar_pos = 0;
}

bool input_ended() { return console().input->ended(); }

int getch() {
  const Key key = console().input->read_key();
  switch (key.kind) {
    case Key::Kind::Char:
      return key.ch;
    case Key::Kind::Special:
      return 0;
    case Key::Kind::End:
      break;
  }
  return EOF;
}

void delay(int ms) { session().delay(ms < 0 ? 0 : ms); }

void sound(int hz) {
  if (hz >= 19) session().tone(hz);
}

void nosound() { session().silence(); }

void set_sound_off(bool off) { session().set_sound_off(off); }

void exit(int status) { session().exit(status); }

void exit_note(std::string_view text) { session().exit_note(text); }

std::int64_t time() { return session().calendar_seconds(); }

}  // namespace con

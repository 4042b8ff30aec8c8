// SPDX-License-Identifier: MIT
// The console operations the game calls, over one screen model and one session.
#include "console/console.h"

#include <cstdio>
#include <cstdlib>
#include <locale>
#include <memory>
#include <streambuf>
#include <string>

#include "console/line_input.h"
#include "console/session.h"

namespace con {

namespace {

// The console of this run: the screen, the session showing it, and the line discipline.
struct Console {
  Grid screen;
  std::unique_ptr<Session> session;
  std::unique_ptr<LineInput> input;
  std::string getchar_line;  // what getchar has left of its line
  std::size_t getchar_pos = 0;
};

Console& console() {
  static Console c;
  return c;
}

Session& session() { return *console().session; }

void ring_if(Effect effect) {
  if (effect == Effect::Bell) session().bell();
}

// cin pulls whole typed lines; the Enter that ends a line is its '\n'.
class LineBuffer : public std::streambuf {
 public:
  void reset() {
    line_.clear();
    setg(nullptr, nullptr, nullptr);
  }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    auto line = console().input->read_line();
    if (!line) return traits_type::eof();
    line_ = line->text;
    if (line->complete) line_ += '\n';
    setg(line_.data(), line_.data(), line_.data() + line_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string line_;
};

// cout sends every character straight to plain output.
class PlainBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type ch) override {
    if (!traits_type::eq_int_type(ch, traits_type::eof()))
      write_plain(std::string(1, traits_type::to_char_type(ch)));
    return traits_type::not_eof(ch);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    write_plain(std::string_view(s, static_cast<std::size_t>(n)));
    return n;
  }
};

LineBuffer cin_buffer;
PlainBuffer cout_buffer;

}  // namespace

std::istream cin(&cin_buffer);
std::ostream cout(&cout_buffer);

void attach(Device& device) {
  Console& s = console();
  s.screen.reset();
  s.input.reset();
  s.session = std::make_unique<Session>(device, s.screen);
  s.input = std::make_unique<LineInput>(s.screen, *s.session);
  s.getchar_line.clear();
  s.getchar_pos = 0;
  cin_buffer.reset();
  cin.clear();
  cin.imbue(std::locale::classic());
  cout.clear();
  cout.imbue(std::locale::classic());
}

Grid& screen() { return console().screen; }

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

void write_attributed(std::string_view cp437) {
  for (char ch : cp437) ring_if(screen().put_attributed(static_cast<std::uint8_t>(ch)));
}

void write_plain(std::string_view cp437) {
  for (char ch : cp437) ring_if(screen().put_plain(static_cast<std::uint8_t>(ch)));
}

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

void exit(int status) { session().exit(status); }

void exit_note(std::string_view text) { session().exit_note(text); }

std::int64_t time() { return session().calendar_seconds(); }

}  // namespace con

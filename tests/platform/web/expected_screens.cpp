// SPDX-License-Identifier: MIT
// Plays the game on the headless console with typed keys and prints, as JSON, what the page
// must show for the same keys and calendar second: the screen at every key read and at the
// exit, the tones, the time the game spent in delays before each read, the lines the page
// reads aloud, as it says them (and how many of them before each read), and the raster's own font and palette
// to decode the page's canvas with.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/font.h"
#include "console/headless.h"
#include "console/line_text.h"
#include "console/palette.h"
#include "console/raster.h"
#include "console/spoken.h"
#include "deck/nodo.h"
#include "support/listener.h"
#include "support/scripted_game.h"

namespace {

constexpr const char* kUsage =
    "usage: expected_screens [--calendar=SECOND] KEYS\n"
    "  KEYS are code page 437 bytes with the escapes \\n (Enter), \\b (Backspace), \\xHH, \\\\\n"
    "  and \\s for a key that types nothing (a tap on the page's screen).\n";

constexpr char kSpecialMark = '\0';  // \s in KEYS; the game never sees a typed NUL

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool unescape(std::string_view s, std::string& out) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (++i == s.size()) return false;
    switch (s[i]) {
      case 'n': out += '\n'; break;
      case 'b': out += '\b'; break;
      case 's': out += kSpecialMark; break;
      case '\\': out += '\\'; break;
      case 'x': {
        if (i + 2 >= s.size() || hex_digit(s[i + 1]) < 0 || hex_digit(s[i + 2]) < 0) return false;
        out += static_cast<char>(hex_digit(s[i + 1]) * 16 + hex_digit(s[i + 2]));
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return true;
}

// Cells as hex, two bytes each (character, attribute), row by row.
std::string cells(const con::Grid& g) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  s.reserve(con::Grid::kCols * con::Grid::kRows * 4);
  for (int y = 1; y <= con::Grid::kRows; ++y)
    for (int x = 1; x <= con::Grid::kCols; ++x)
      for (std::uint8_t b : {g.at(x, y).ch, g.at(x, y).attr}) {
        s += digits[b >> 4];
        s += digits[b & 15];
      }
  return s;
}

// Each code's nine-dot rows (bit 8 leftmost) as the raster draws it in white on black,
// read from its pixels so that the decoder follows the raster, ninth column included. The
// four codes a grid cannot hold (bell, backspace, line feed, carriage return) come from the
// font table with a blank ninth column.
std::string font_json() {
  namespace r = con::raster;
  con::Grid grid;
  grid.set_attribute(0x0F);
  for (int code = 0; code < 256; ++code) {
    grid.move_cursor(code % 64 + 1, code / 64 + 1);
    if (code != 7 && code != 8 && code != 10 && code != 13)
      grid.put_attributed(static_cast<std::uint8_t>(code));
  }
  std::vector<std::uint8_t> rgba(r::kFrameBytes);
  r::draw(grid, {true, false}, rgba);
  std::string json = "[";
  for (int code = 0; code < 256; ++code) {
    json += code ? ",[" : "[";
    for (int row = 0; row < r::kCellHeight; ++row) {
      unsigned bits = 0;
      if (code == 7 || code == 8 || code == 10 || code == 13) {
        bits = static_cast<unsigned>(r::kFont[code][row]) << 1;
      } else {
        const int px = (code % 64) * r::kCellWidth;
        const int py = (code / 64) * r::kCellHeight + row;
        for (int dot = 0; dot < r::kCellWidth; ++dot)
          bits = bits << 1 | (rgba[(static_cast<std::size_t>(py) * r::kWidth + px + dot) * 4] != 0 ? 1u : 0u);
      }
      json += (row ? "," : "") + std::to_string(bits);
    }
    json += "]";
  }
  return json + "]";
}

// A JSON string of UTF-8 text.
std::string quoted(std::string_view text) {
  std::string json = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      json += escape;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::string palette_json() {
  std::string json = "[";
  for (const con::Rgb& c : con::kVgaPalette)
    json += (json.size() > 1 ? ",[" : "[") + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
            std::to_string(c.b) + "]";
  return json + "]";
}

}  // namespace

int main(int argc, char** argv) {
  std::int64_t calendar = 0;
  std::string keys;
  bool have_keys = false;
  for (int a = 1; a < argc; ++a) {
    if (std::strncmp(argv[a], "--calendar=", 11) == 0) {
      calendar = std::strtoll(argv[a] + 11, nullptr, 10);
    } else if (!have_keys && unescape(argv[a], keys)) {
      have_keys = true;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }

  con::HeadlessDevice device;
  device.set_calendar_second(calendar);
  for (char k : keys) {
    if (k == kSpecialMark)
      device.press_special();
    else
      device.type(std::string_view(&k, 1));
  }
  testing_support::Listener listener(device);
  testing_support::play_scripted(listener);
  std::string lines;
  for (const std::string& line : listener.lines)
    lines += (lines.empty() ? "" : ",\n") + quoted(con::spoken(line, true));
  std::size_t read = 0;  // the key reads so far, each with the lines heard before it

  std::string waits, tones, exit;
  std::int64_t delayed = 0;  // ms of delays since the last read
  int tone_hz = 0;
  std::int64_t tone_at = 0;
  auto end_tone = [&](std::int64_t at) {
    if (tone_hz == 0) return;
    tones += (tones.empty() ? "" : ",") + std::string("{\"hz\":") + std::to_string(tone_hz) +
             ",\"start\":" + std::to_string(tone_at) + ",\"stop\":" + std::to_string(at) + "}";
    tone_hz = 0;
  };
  for (const con::Event& e : device.timeline()) {
    switch (e.kind) {
      case con::Event::Kind::Delay:
        delayed += e.value;
        break;
      case con::Event::Kind::Tone:
        end_tone(e.at_ms);
        tone_hz = e.value;
        tone_at = e.at_ms;
        break;
      case con::Event::Kind::Silence:
        end_tone(e.at_ms);
        break;
      case con::Event::Kind::KeyWait:
        ++read;
        if (e.value == -2) break;  // the script ran out: the page would wait here for ever
        waits += (waits.empty() ? "" : ",\n") + std::string("{\"at\":") + std::to_string(e.at_ms) +
                 ",\"heard\":" + std::to_string(listener.heard_at_read[read - 1]) +
                 ",\"delayed\":" + std::to_string(delayed) + ",\"key\":" + std::to_string(e.value) +
                 ",\"cursor\":[" + std::to_string(e.screen->cursor_x()) + "," +
                 std::to_string(e.screen->cursor_y()) + "],\"cells\":\"" + cells(*e.screen) + "\"}";
        delayed = 0;
        break;
      case con::Event::Kind::Exit:
        end_tone(e.at_ms);
        exit = "{\"status\":" + std::to_string(e.value) + ",\"at\":" + std::to_string(e.at_ms) +
               ",\"delayed\":" + std::to_string(delayed) + ",\"cells\":\"" + cells(*e.screen) + "\"}";
        break;
      case con::Event::Kind::Bell:
        break;
    }
  }
  std::printf("{\"font\":%s,\n\"palette\":%s,\n\"tones\":[%s],\n\"exit\":%s,\n\"lines\":[\n%s],\n\"waits\":[\n%s]}\n",
              font_json().c_str(), palette_json().c_str(), tones.c_str(),
              exit.empty() ? "null" : exit.c_str(), lines.c_str(), waits.c_str());
  return 0;
}

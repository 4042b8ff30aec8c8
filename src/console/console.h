// SPDX-License-Identifier: MIT
// The console operations the game calls, under the names it knows them by. Every one of them
// changes the screen model first; the session shows it on the device, at the points where
// the game blocks (a delay, a key or a line, the exit).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "console/device.h"
#include "console/format.h"
#include "console/grid.h"
#include "console/line_stream.h"

namespace con {

// Starts a console on `device`: a fresh screen (blank, light grey on black, cursor at
// (1, 1)), a fresh session, empty input buffers, `cin` in good state. Tests attach a new
// headless device for each case.
void attach(Device& device);
// Lets the device go: the session, the line discipline and the console's buffers are freed,
// so that a program playing game after game in one process (the fuzzer) carries nothing of
// one game into the next. Nothing but attach may be called until then.
void detach();
Grid& screen();

// Cursor and colours.
void gotoxy(int x, int y);
void textcolor(int c);       // attribute = (attribute & 0x70) | (c & 0x8F)
void textbackground(int c);  // attribute = (attribute & 0x8F) | ((c * 16) & 0x70)
void clrscr();

// Attributed output: each character in the current attribute.
void write_attributed(std::string_view cp437);
void write_attributed(std::string_view fmt, std::initializer_list<FormatArg> args);
template <typename... Args>
void cprintf(const char* fmt, const Args&... args) {
  write_attributed(fmt, {FormatArg(args)...});
}

// Plain output: characters only, every cell keeps its colours.
void write_plain(std::string_view cp437);
void printf(const char* text);
extern PlainWriter cout;

// Line input. `cin` extracts from lines typed at the cursor (echoed as plain output);
// `getchar` reads its own line buffer, and `fflush(stdin)` drops the rest of that line.
extern LineReader cin;
int getchar();  // a character 0-255, or EOF once input has ended
void fflush(std::FILE* stream);
// True once the end of input has been seen; it stays ended.
bool input_ended();

// Waits for one key press without echo: its character, 0 for a special key, EOF at the end
// of input.
int getch();

void delay(int ms);
void sound(int hz);  // below 19 Hz nothing changes
void nosound();
// Sound off (the player's choice, not the game's): the tones no longer reach the device,
// and the game's timing stays exactly as it is. A device's own key turns it on and off.
void set_sound_off(bool off);
[[noreturn]] void exit(int status);
// A failure the screen shows as the game ends, kept for the exit: a terminal also gets it
// on standard error once the game's screen is gone.
void exit_note(std::string_view text);
// The calendar clock in whole seconds.
std::int64_t time();

}  // namespace con

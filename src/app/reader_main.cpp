// SPDX-License-Identifier: MIT
// The page's reader, a module of its own that the page fetches after the game's first frame
// (a player who never turns the reader on needs none of it to play): the game's notes
// (notes.h) replayed into the transcript, its lines and the recap of the table given back in
// their spoken forms, as UTF-8, a line after each line feed. The page puts the bytes in the
// module's buffer and calls it; nothing here calls the page.
#include <emscripten.h>

#include <cstddef>
#include <string>
#include <vector>

#include "console/grid.h"
#include "console/spoken.h"
#include "console/transcript.h"
#include "platform/web/notes.h"

static_assert(sizeof(con::Cell) == 2, "the page copies a screen as two bytes a cell");

namespace {

std::string buffer;  // what the page hands over
std::string said;    // what it is given back, kept until the next call

const char* spoken_lines(const std::vector<std::string>& cp437_lines) {
  said.clear();
  for (const std::string& line : cp437_lines) {
    if (!said.empty()) said += '\n';
    said += con::spoken(line, true);
  }
  return said.c_str();
}

}  // namespace

// Room for `size` bytes, where the page puts what it hands over next.
extern "C" EMSCRIPTEN_KEEPALIVE char* reader_buffer(std::size_t size) {
  buffer.resize(size);
  return buffer.data();
}

// The buffer holds notes of the game's: the lines they make (empty when none).
extern "C" EMSCRIPTEN_KEEPALIVE const char* reader_take() {
  con::web::replay(buffer, con::transcript());
  return spoken_lines(con::transcript().take());
}

// The buffer holds the cells of the screen shown, row by row (Grid::cells): the table as it
// shows, said again.
extern "C" EMSCRIPTEN_KEEPALIVE const char* reader_recap() {
  static con::Grid screen;
  constexpr std::size_t kSize = con::Grid::kCols * con::Grid::kRows;
  if (buffer.size() != kSize * sizeof(con::Cell)) return spoken_lines({});
  std::vector<con::Cell> cells(kSize);
  for (std::size_t i = 0; i < kSize; ++i) cells[i] = {static_cast<std::uint8_t>(buffer[2 * i]),
                                                      static_cast<std::uint8_t>(buffer[2 * i + 1])};
  screen.assign(std::span<const con::Cell, kSize>(cells.data(), kSize));
  return spoken_lines(con::transcript().recap(screen));
}

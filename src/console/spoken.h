// SPDX-License-Identifier: MIT
// A line of the transcript as it is said to a player who hears or feels the game: the
// game's capitals with the accents they leave out (a speech synthesiser stresses "OPCION" on
// the wrong syllable), menu options key first ("1: JUGAR, 2: SALIR"), titles spelt letter
// by letter as words. Only what is said changes: the screen keeps the game's own texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace con {

// `cp437` said in UTF-8 (accents and all), or in ASCII for a locale without UTF-8.
std::string spoken(std::string_view cp437, bool utf8);

// One option of a menu line ("PEDIR OTRA   :1", "100:1    200:2    500:3"): its key and
// what it does, as the game writes it.
struct Option {
  char key;
  std::string text;
};
// The options of a line made only of options; empty for any other line.
std::vector<Option> options(std::string_view cp437);

// Whether a line asks the player something: a question or prompt (it ends in a colon) or a
// line that says which key to press.
bool asks(std::string_view cp437);

// The words the game writes without their accents, as they are said: for the check of a
// synthesiser's stress over a whole game.
struct SpokenWord {
  const char* written;  // as the game writes it (ASCII)
  const char* said;     // as it is said, in UTF-8
};
const std::vector<SpokenWord>& spoken_words();

}  // namespace con

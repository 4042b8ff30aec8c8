// SPDX-License-Identifier: MIT
// The lines as they are said: the game's words with their accents, options key first, spelt
// titles as words, in UTF-8 and in ASCII; what asks the player something; and, listened to
// by espeak-ng over whole games, every word of the table stressed where Spanish stresses it.
#include "console/spoken.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/headless.h"
#include "support/listener.h"
#include "support/scripted_game.h"

namespace {

TEST(Spoken, TheGamesLinesAsTheyAreSaid) {
  const struct {
    std::string cp437, utf8, ascii;
  } cases[] = {
      {"OPCION NO VALIDA", "OPCIÓN NO VÁLIDA", "OPCION NO VALIDA"},
      {"ELIGE UNA OPCION:", "ELIGE UNA OPCIÓN:", "ELIGE UNA OPCION:"},
      {"ASI ME QUEDO :2", "2: ASÍ ME QUEDO", "2: ASI ME QUEDO"},
      {"     PROXIMA     ", "PRÓXIMA", "PROXIMA"},
      {"CUANTO DESEAS APOSTAR:", "CUÁNTO DESEAS APOSTAR:", "CUANTO DESEAS APOSTAR:"},
      {"100:1    200:2    500:3", "1: 100, 2: 200, 3: 500 puntos", "1: 100, 2: 200, 3: 500 puntos"},
      {"JUGAR:1                SALIR:2", "1: JUGAR, 2: SALIR", "1: JUGAR, 2: SALIR"},
      {"E S T R U C T U R A S  D E  D A T O S  I", "ESTRUCTURAS DE DATOS I", "ESTRUCTURAS DE DATOS I"},
      {"I N G.  E N  S I S T E M A S  C O M P U T A C I O N A L E S",
       "INGENIERÍA EN SISTEMAS COMPUTACIONALES", "INGENIERIA EN SISTEMAS COMPUTACIONALES"},
      {"P R O Y E C T O", "PROYECTO", "PROYECTO"},
      {"PROFR:FLORIBET QUIRAL SOLBERA", "PROFESOR:FLORIBET QUIRAL SOLBERA",
       "PROFESOR:FLORIBET QUIRAL SOLBERA"},
      {"PRESIONE CUALQUIER TECLA PARA COMENZAR...", "PRESIONE ENTER PARA COMENZAR...",
       "PRESIONE ENTER PARA COMENZAR..."},
      {"-> TU GANAS!!!", "TU GANAS!!!", "TU GANAS!!!"},
      {"Tu carta: 8 de tr\x82" "boles", "Tu carta: 8 de tréboles", "Tu carta: 8 de treboles"},
      // What only looks like them stays as written: a word inside another, a colon with a
      // blank after it, a title of short words, a key that is no single digit.
      {"ASIENTO OPCIONES BASICO", "ASIENTO OPCIONES BASICO", "ASIENTO OPCIONES BASICO"},
      {"PUNTOS: 1000", "PUNTOS: 1000", "PUNTOS: 1000"},
      {"TUS PUNTOS ACUMULADOS EN JUEGO FUERON: 1500", "TUS PUNTOS ACUMULADOS EN JUEGO FUERON: 1500",
       "TUS PUNTOS ACUMULADOS EN JUEGO FUERON: 1500"},
      {"Y A NO", "Y A NO", "Y A NO"},
      {"VALTORA, VTRA.,27 DE MAYO DEL 2004", "VALTORA, VTRA.,27 DE MAYO DEL 2004",
       "VALTORA, VTRA.,27 DE MAYO DEL 2004"},
      {"SALIR:12", "SALIR:12", "SALIR:12"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cp437);
    EXPECT_EQ(con::spoken(c.cp437, true), c.utf8);
    EXPECT_EQ(con::spoken(c.cp437, false), c.ascii);
  }
}

TEST(Spoken, WhatAsksThePlayer) {
  for (const char* line : {"ELIGE OPCION:", "ELIGE UNA OPCION: ", "CUANTO DESEAS APOSTAR:",
                           "PRESIONE CUALQUIER TECLA PARA SALIR...", "Pulsa Enter para seguir."})
    EXPECT_TRUE(con::asks(line)) << line;
  for (const char* line : {"TUS PUNTOS ACUMULADOS EN JUEGO FUERON: 1500", "     LOOOSER",
                           "100:1    200:2    500:3", "", "Suma de cartas: 18"})
    EXPECT_FALSE(con::asks(line)) << line;
}

// ---- listened to

// The lines a player hears over whole games at the second of the known deal: won, lost with
// every refusal, and all the points lost (the notice's "PROXIMA").
std::vector<std::string> whole_games_spoken() {
  std::vector<std::string> said;
  for (const char* keys : {"k1\n3\n2\n2\nxy", "kabc\n1\nx\n1\n9\n1\nx\nxy", "k1\n3\n1\n1\n3\n1\n1\nxy"}) {
    con::HeadlessDevice console;
    console.set_calendar_second(946684800);
    console.type(keys);
    testing_support::Listener listener(console);
    testing_support::play_scripted(listener);
    for (const std::string& line : listener.lines) said.push_back(con::spoken(line, true));
  }
  return said;
}

// espeak-ng's phonemes of a line, word by word (its -x notation: ' before the stressed
// syllable).
std::vector<std::string> phonemes(const std::string& line) {
  char path[] = "/tmp/spoken-XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  close(fd);
  std::ofstream(path) << line << '\n';
  const std::string command = std::string("espeak-ng -v es -x -q -f ") + path;
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  std::remove(path);
  std::vector<std::string> words;
  std::istringstream in(out);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The words of a spoken line as espeak-ng takes them: split at blanks and colons,
// punctuation off.
std::vector<std::string> words_of(std::string line) {
  for (char& c : line)
    if (c == ':') c = ' ';
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) {
    while (!w.empty() && std::string(".,:;!?<>").find(w.back()) != std::string::npos) w.pop_back();
    while (!w.empty() && std::string("<>").find(w.front()) != std::string::npos) w.erase(0, 1);
    if (!w.empty()) words.push_back(w);
  }
  return words;
}

// Which syllable Spanish spelling stresses, counted from the word's end (1: the last): the
// accented vowel's, or by the rule for a word without one (last but one when it ends in a
// vowel, n or s). Vowels a blank apart in spelling run together unless both are strong or
// the weak one carries the accent.
int stressed_from_end(const std::string& utf8) {
  std::u32string w;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b == 0xC3 && i + 1 < utf8.size()) {
      w += static_cast<char32_t>(0xC0 | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    } else {
      w += static_cast<char32_t>(b >= 'a' && b <= 'z' ? b - 32 : b);
    }
  }
  auto accented = [](char32_t c) { return c == U'Á' || c == U'É' || c == U'Í' || c == U'Ó' || c == U'Ú'; };
  auto strong = [&](char32_t c) { return c == U'A' || c == U'E' || c == U'O' || c == U'Á' || c == U'É' || c == U'Ó'; };
  auto weak_accented = [](char32_t c) { return c == U'Í' || c == U'Ú'; };
  auto vowel = [&](char32_t c) { return strong(c) || c == U'I' || c == U'U' || accented(c); };
  // Each vowel that starts a syllable, and where the accent is.
  std::vector<std::size_t> nuclei;
  int accent = -1;
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (!vowel(w[i])) continue;
    const bool joins = i > 0 && vowel(w[i - 1]) && !(strong(w[i]) && strong(w[i - 1])) &&
                       !weak_accented(w[i]) && !weak_accented(w[i - 1]);
    if (!joins) nuclei.push_back(i);
    if (accented(w[i])) accent = static_cast<int>(nuclei.size()) - 1;
  }
  const int count = static_cast<int>(nuclei.size());
  if (accent >= 0) return count - accent;
  const char32_t last = w.empty() ? 0 : w.back();
  return count > 1 && (vowel(last) || last == U'N' || last == U'S') ? 2 : 1;
}

// Which syllable espeak-ng stresses, from the end: the vowels after its primary stress mark.
int heard_from_end(const std::string& phonemes) {
  const std::size_t mark = phonemes.rfind('\'');
  if (mark == std::string::npos) return 0;
  int vowels = 0;
  for (std::size_t i = mark + 1; i < phonemes.size(); ++i)
    if (std::string("aeiouAEIOU").find(phonemes[i]) != std::string::npos) ++vowels;
  return vowels;
}

TEST(Spoken, EspeakStressesEveryWordOfTheTableRightOverWholeGames) {
  if (std::system("espeak-ng --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "espeak-ng is not installed";
  const std::vector<std::string> said = whole_games_spoken();
  for (const con::SpokenWord& word : con::spoken_words()) {
    SCOPED_TRACE(word.said);
    int heard = 0;
    for (const std::string& line : said) {
      const std::vector<std::string> words = words_of(line);
      std::size_t at = 0;
      while (at < words.size() && words[at] != word.said) ++at;
      if (at == words.size()) continue;
      const std::vector<std::string> sounds = phonemes(line);
      ASSERT_EQ(sounds.size(), words.size()) << "espeak-ng's words of \"" << line << "\" do not match";
      EXPECT_EQ(heard_from_end(sounds[at]), stressed_from_end(word.said))
          << "\"" << line << "\" is said " << sounds[at];
      ++heard;
    }
    EXPECT_GT(heard, 0) << "no line of the games says it";
  }
}

TEST(Spoken, TheStressCheckHearsTheWrittenCapitalsWrong) {
  // The check itself: what the game writes, said as written, is stressed where it is not.
  if (std::system("espeak-ng --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "espeak-ng is not installed";
  for (const char* written : {"OPCION", "VALIDA", "ASI", "PROXIMA"}) {
    std::string said;
    for (const con::SpokenWord& w : con::spoken_words())
      if (std::string(w.written) == written) said = w.said;
    const std::vector<std::string> sounds = phonemes(written);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NE(heard_from_end(sounds[0]), stressed_from_end(said)) << written << " " << sounds[0];
  }
}

}  // namespace

// SPDX-License-Identifier: MIT
// Hand totals: aces at 11 or 1 card by card, for either side, and the total line it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/sumas.h"
#include "support/console_fixture.h"

using testing_support::fg;
using testing_support::bg;
using testing_support::row_text;

namespace {

struct Lado {
  const char* nombre;
  void (*ssuma)(NODO*);
  std::int16_t* suma;
  std::int16_t* cont;
  int fila;  // row of the total line
};

const Lado kLados[] = {
    {"J1", ssumaJ1, &sumaJ1, &contJ1, 12},
    {"PC", ssumaPC, &sumaPC, &contPC, 27},
};

struct Secuencia {
  std::vector<std::int16_t> rangos;
  std::vector<int> totales;  // after each card
  int ases_a_once;           // at the end
};

const Secuencia kSecuencias[] = {
    // The worked sequences.
    {{1, 1}, {11, 12}, 1},
    {{1, 6, 13}, {11, 17, 17}, 0},
    {{7, 1, 1, 5}, {7, 18, 19, 14}, 0},
    {{1, 9, 1}, {11, 20, 21}, 1},
    {{10, 12, 5}, {10, 20, 25}, 0},
    {{1, 5, 10, 10}, {11, 16, 16, 26}, 0},
    // Two aces then a 9 make 21 with one ace still at 11.
    {{1, 1, 9}, {11, 12, 21}, 1},
    // An ace on 21 that holds an ace at 11: 22, then that ace falls back.
    {{1, 10, 1}, {11, 21, 12}, 0},
    // Every face card counts 10; a face card on a hard 21 gives the highest total, 31.
    {{11, 12, 1, 13}, {10, 20, 21, 31}, 0},
    // Number cards count their face value.
    {{2, 3, 4, 5, 6}, {2, 5, 9, 14, 20}, 0},
};

}  // namespace

class SumasTest : public TableTest {};

TEST_F(SumasTest, WorkedSequencesForBothSides) {
  for (const Lado& lado : kLados) {
    for (const Secuencia& s : kSecuencias) {
      SCOPED_TRACE(std::string(lado.nombre) + " " + testing::PrintToString(s.rangos));
      reiniciovar();
      for (std::size_t i = 0; i < s.rangos.size(); ++i) {
        NODO carta{s.rangos[i], 5, nullptr};
        lado.ssuma(&carta);
        EXPECT_EQ(*lado.suma, s.totales[i]) << "after card " << i + 1;
        EXPECT_GE(*lado.cont, 0);
        EXPECT_LE(*lado.cont, 1);
        const std::string linea = "Suma de cartas: " + std::to_string(s.totales[i]);
        EXPECT_EQ(row_text(screen(), lado.fila, 30, 29 + static_cast<int>(linea.size())), linea);
      }
      EXPECT_EQ(*lado.cont, s.ases_a_once);
    }
  }
}

TEST_F(SumasTest, OnlyTheSidesOwnVariablesAndRowChange) {
  NODO as{1, 3, nullptr};
  ssumaJ1(&as);
  EXPECT_EQ(sumaJ1, 11);
  EXPECT_EQ(contJ1, 1);
  EXPECT_EQ(sumaPC, 0);
  EXPECT_EQ(contPC, 0);
  EXPECT_EQ(row_text(screen(), 27, 30, 49), std::string(20, ' '));
  NODO rey{13, 6, nullptr};
  ssumaPC(&rey);
  EXPECT_EQ(sumaJ1, 11);
  EXPECT_EQ(sumaPC, 10);
  EXPECT_EQ(row_text(screen(), 12, 30, 47), "Suma de cartas: 11");
  EXPECT_EQ(row_text(screen(), 27, 30, 47), "Suma de cartas: 10");
  // The node is only read.
  EXPECT_EQ(rey.val, 13);
  EXPECT_EQ(rey.fig, 6);
}

TEST_F(SumasTest, TotalLineIsPlainOutputInTheCellsOwnColours) {
  // Cells painted cyan on blue, the current colour set to something else entirely.
  con::textbackground(1);
  con::textcolor(3);
  con::gotoxy(30, 12);
  con::cprintf("%s", std::string(20, '#'));
  con::textbackground(4);
  con::textcolor(14);
  const auto atributo = screen().attribute();
  NODO siete{7, 4, nullptr};
  ssumaJ1(&siete);
  EXPECT_EQ(row_text(screen(), 12, 30, 49), "Suma de cartas: 7###")
      << "written over the old text without erasing the rest of the row";
  for (int x = 30; x <= 49; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(fg(screen(), x, 12), 3);
    EXPECT_EQ(bg(screen(), x, 12), 1);
  }
  EXPECT_EQ(screen().attribute(), atributo);
  EXPECT_EQ(screen().cursor_x(), 47);
  EXPECT_EQ(screen().cursor_y(), 12);
}

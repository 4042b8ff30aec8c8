// SPDX-License-Identifier: MIT
// Card drawing: the initial deal and further cards, cell by cell with their colours.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "rules/sumas.h"
#include "screen/cartas.h"
#include "support/console_fixture.h"

using testing_support::bg;
using testing_support::Carta;
using testing_support::fg;
using testing_support::row_text;

namespace {

// Outline pieces, code page 437.
const std::string kArriba = "\xDA\xC4\xC4\xC4\xC4\xC4\xBF";
const std::string kAbajo = "\xC0\xC4\xC4\xC4\xC4\xC4\xD9";
const std::string kLado = "\xB3";
const char kCorazon = '\x03', kDiamante = '\x04', kTrebol = '\x05', kPica = '\x06';

// Nine rows of a side's cards from the rows that hold something besides the outline:
// the top rank row, the suit row and the bottom rank row.
std::vector<std::string> filas(const std::string& arriba, const std::string& rango,
                               const std::string& vacia, const std::string& palo,
                               const std::string& rango_abajo, const std::string& abajo) {
  return {arriba, rango, vacia, vacia, palo, vacia, vacia, rango_abajo, abajo};
}

// Foregrounds of the same rows: 'w' white, 'r' light red, 'k' black.
std::vector<std::string> colores(int ancho, const std::string& rango, const std::string& palo,
                                 const std::string& rango_abajo) {
  const std::string blanco(static_cast<std::size_t>(ancho), 'w');
  return {blanco, rango, blanco, blanco, palo, blanco, blanco, rango_abajo, blanco};
}

int color(char c) { return c == 'w' ? 15 : c == 'r' ? 12 : 0; }

// Every cell of the region from (x0, y0): its character, its foreground, and the table's green.
void expect_region(const con::Grid& g, int x0, int y0, const std::vector<std::string>& texto,
                   const std::vector<std::string>& color_esperado) {
  ASSERT_EQ(texto.size(), color_esperado.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const int y = y0 + static_cast<int>(i);
    SCOPED_TRACE("row " + std::to_string(y));
    ASSERT_EQ(texto[i].size(), color_esperado[i].size());
    EXPECT_EQ(row_text(g, y, x0, x0 + static_cast<int>(texto[i].size()) - 1), texto[i]);
    for (std::size_t j = 0; j < texto[i].size(); ++j) {
      const int x = x0 + static_cast<int>(j);
      EXPECT_EQ(fg(g, x, y), color(color_esperado[i][j])) << "column " << x;
      EXPECT_EQ(bg(g, x, y), 2) << "column " << x;
    }
  }
}

}  // namespace

// A blank table in its colours, white on green; second 0 draws the head of the list every time.
class CartasTest : public DeckTableTest {};

TEST_F(CartasTest, InitialDealCellByCell) {
  struct Caso {
    const char* nombre;
    std::vector<Carta> cartas;  // player, player, PC, PC
    std::vector<std::string> j1, j1_color, pc, pc_color;
    const char* suma_j1;
    const char* suma_pc;
  };
  const std::string vacia = kLado + "   " + kLado + "     " + kLado;
  const Caso casos[] = {
      {"first player card and second PC card a 10",
       {{10, 3}, {13, 6}, {1, 4}, {10, 5}},
       filas("\xDA\xC4\xC4\xC4" + kArriba, kLado + "10 " + kLado + "K    " + kLado, vacia,
             kLado + "  " + kCorazon + kLado + "  " + kPica + "  " + kLado,
             kLado + "   " + kLado + "    K" + kLado, "\xC0\xC4\xC4\xC4" + kAbajo),
       colores(11, "wrrwwkwwwww", "wwwrwwwkwww", "wwwwwwwwwkw"),
       // The "0" of a newest 10 takes the place of the right edge, in the suit's colour.
       filas("\xDA\xC4\xC4\xC4" + kArriba, kLado + "A  " + kLado + "10   " + kLado, vacia,
             kLado + "  " + kDiamante + kLado + "  " + kTrebol + "  " + kLado,
             kLado + "   " + kLado + "    10", "\xC0\xC4\xC4\xC4" + kAbajo),
       colores(11, "wrwwwkkwwww", "wwwrwwwkwww", "wwwwwwwwwkk"),
       "Suma de cartas: 20", "Suma de cartas: 21"},
      {"second player card and first PC card a 10",
       {{11, 5}, {10, 4}, {10, 6}, {12, 3}},
       filas("\xDA\xC4\xC4\xC4" + kArriba, kLado + "J  " + kLado + "10   " + kLado, vacia,
             kLado + "  " + kTrebol + kLado + "  " + kDiamante + "  " + kLado,
             kLado + "   " + kLado + "    10", "\xC0\xC4\xC4\xC4" + kAbajo),
       colores(11, "wkwwwrrwwww", "wwwkwwwrwww", "wwwwwwwwwrr"),
       filas("\xDA\xC4\xC4\xC4" + kArriba, kLado + "10 " + kLado + "Q    " + kLado, vacia,
             kLado + "  " + kPica + kLado + "  " + kCorazon + "  " + kLado,
             kLado + "   " + kLado + "    Q" + kLado, "\xC0\xC4\xC4\xC4" + kAbajo),
       colores(11, "wkkwwrwwwww", "wwwkwwwrwww", "wwwwwwwwwrw"),
       "Suma de cartas: 20", "Suma de cartas: 20"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    reiniciojuego();
    limpiar_mesa();
    for (const auto& carta : caso.cartas) mazo({carta});

    imprimirdosprimeras(ls, valrand);

    EXPECT_EQ(row_text(screen(), 9, 5, 12), "TU JUEGO");
    EXPECT_EQ(row_text(screen(), 24, 5, 12), "JUEGO PC");
    for (int x = 5; x <= 12; ++x) {
      EXPECT_EQ(screen().at(x, 9).attr, 0x2F) << "white on green";
      EXPECT_EQ(screen().at(x, 24).attr, 0x2F) << "white on green";
    }
    {
      SCOPED_TRACE("player");
      expect_region(screen(), 3, 12, caso.j1, caso.j1_color);
    }
    {
      SCOPED_TRACE("PC");
      expect_region(screen(), 3, 27, caso.pc, caso.pc_color);
    }
    EXPECT_EQ(row_text(screen(), 12, 30, 47), caso.suma_j1);
    EXPECT_EQ(row_text(screen(), 27, 30, 47), caso.suma_pc);
    // The four nodes are released as soon as they are drawn; the further-card places stay.
    EXPECT_EQ(valrand, 0);
    EXPECT_EQ(ls, nullptr);
    EXPECT_EQ(nodos::vivos(), 0u);
    EXPECT_EQ(c, 11);
    EXPECT_EQ(f, 12);
    EXPECT_EQ(c2, 11);
    EXPECT_EQ(f2, 27);
  }
}

TEST_F(CartasTest, InitialDealTakesItsCardsFromTheDeckAtRandom) {
  // A fresh deck and second 1: positions 35, 41, 47 and 4, i.e. 9 of clubs, 3 of spades,
  // 10 of spades and 4 of hearts; the 48 cards left stay in the list.
  std::int16_t valor = 1, figura = 3;
  for (int i = 0; i < 52; ++i) {
    insfin(ls, crea(valor, figura));
    ++valrand;
  }
  device.set_calendar_second(1);
  imprimirdosprimeras(ls, valrand);
  EXPECT_EQ(valrand, 48);
  EXPECT_EQ(nodos::vivos(), 48u);
  EXPECT_EQ(screen().at(4, 13).ch, '9');
  EXPECT_EQ(screen().at(6, 16).ch, kTrebol);
  EXPECT_EQ(screen().at(8, 13).ch, '3');
  EXPECT_EQ(screen().at(10, 16).ch, kPica);
  EXPECT_EQ(row_text(screen(), 28, 4, 5), "10");
  EXPECT_EQ(screen().at(8, 28).ch, '4');
  EXPECT_EQ(screen().at(10, 31).ch, kCorazon);
  EXPECT_EQ(sumaJ1, 12);
  EXPECT_EQ(sumaPC, 14);
  libera(ls);
}

namespace {

struct Lado {
  const char* nombre;
  void (*pedirotra)();
  void (*ssuma)(NODO*);
  void (*impfigval)(NODO*);
  std::int16_t* columna;
  std::int16_t* fila;
  int fila0;  // top row of the side's outlines
};

const Lado kLados[] = {
    {"J1", pedirotraJ1, ssumaJ1, impfigvalJ1, &c, &f, 12},
    {"PC", pedirotraPC, ssumaPC, impfigvalPC, &c2, &f2, 27},
};

}  // namespace

class OtraCartaTest : public CartasTest {
 protected:
  // One further card as the hand controller gives it.
  void otra(const Lado& lado, Carta carta) {
    NODO* aver = new NODO{carta.first, carta.second, nullptr};
    const std::int16_t columna = *lado.columna;
    const std::int16_t fila = *lado.fila;
    lado.pedirotra();
    EXPECT_EQ(*lado.fila, fila + 8) << "left on the outline's bottom row";
    EXPECT_EQ(*lado.columna, columna);
    lado.ssuma(aver);
    lado.impfigval(aver);
    EXPECT_EQ(*lado.fila, lado.fila0);
    EXPECT_EQ(*lado.columna, columna + 4);
    delete aver;
  }
};

TEST_F(OtraCartaTest, ThirdCardGoesToColumnElevenAndCoversTheTen) {
  for (const Lado& lado : kLados) {
    SCOPED_TRACE(lado.nombre);
    const int y = lado.fila0;
    mazo({{7, 5}, {10, 3}, {7, 5}, {10, 3}});
    imprimirdosprimeras(ls, valrand);
    EXPECT_EQ(row_text(screen(), y + 7, 12, 13), "10");
    EXPECT_EQ(fg(screen(), 13, y + 7), 12);

    otra(lado, {8, 6});
    expect_region(screen(), 7, y,
                  filas("\xDA\xC4\xC4\xC4" + kArriba, kLado + "10 " + kLado + "8    " + kLado,
                        kLado + "   " + kLado + "     " + kLado,
                        kLado + "  " + kCorazon + kLado + "  " + kPica + "  " + kLado,
                        kLado + "   " + kLado + "    8" + kLado, "\xC0\xC4\xC4\xC4" + kAbajo),
                  colores(11, "wrrwwkwwwww", "wwwrwwwkwww", "wwwwwwwwwkw"));
    EXPECT_EQ(*lado.columna, 15);
    reiniciovar();
    limpiar_mesa();
  }
}

TEST_F(OtraCartaTest, FifthFurtherCardRunsUnderTheTotalLine) {
  const Carta mano[] = {{3, 3}, {3, 5}, {2, 6}, {1, 4}, {10, 3}};  // 7, 10, 12, 13, 23
  for (const Lado& lado : kLados) {
    SCOPED_TRACE(lado.nombre);
    const int y = lado.fila0;
    mazo({{2, 3}, {2, 4}, {2, 3}, {2, 4}});
    imprimirdosprimeras(ls, valrand);
    for (const Carta& carta : mano) otra(lado, carta);
    EXPECT_EQ(*lado.columna, 31);

    // Six covered strips (left edge, top rank, suit) and the newest card whole, its "10"
    // in place of the right edge; on the top row the total line covers columns 30 to 33.
    const std::string tira = kLado + "   ";
    std::string vacia;
    for (int i = 0; i < 6; ++i) vacia += tira;
    std::string arriba, abajo;
    for (int i = 0; i < 6; ++i) arriba += "\xDA\xC4\xC4\xC4", abajo += "\xC0\xC4\xC4\xC4";
    const std::string blanco(31, 'w');
    expect_region(
        screen(), 3, y,
        filas(arriba + "\xDA\xC4\xC4" "Suma de cartas: 23",
              kLado + "2  " + kLado + "2  " + kLado + "3  " + kLado + "3  " + kLado + "2  " +
                  kLado + "A  " + kLado + "10   " + kLado,
              vacia + kLado + "     " + kLado,
              kLado + "  " + kCorazon + kLado + "  " + kDiamante + kLado + "  " + kCorazon +
                  kLado + "  " + kTrebol + kLado + "  " + kPica + kLado + "  " + kDiamante +
                  kLado + "  " + kCorazon + "  " + kLado,
              vacia + kLado + "    10", abajo + kAbajo),
        {std::string(45, 'w'), "wrwwwrwwwrwwwkwwwkwwwrwwwrrwwww", blanco, blanco,
         "wwwrwwwrwwwrwwwkwwwkwwwrwwwrwww", blanco, blanco, "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwrr",
         blanco});
    reiniciovar();
    limpiar_mesa();
  }
}

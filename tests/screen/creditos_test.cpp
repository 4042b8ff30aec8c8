// SPDX-License-Identifier: MIT
// The credits: headings, falling lines, the farewell sweep with its colours, and the exit;
// and a whole game from the loading bar to that exit.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/juego.h"
#include "screen/creditos.h"
#include "screen/pantalla.h"
#include "support/console_fixture.h"
#include "support/filas.h"

using testing_support::fila;
using testing_support::kLado;
using testing_support::row_text;
using testing_support::sobre;

namespace {

// Attribute byte with the background in the high four bits and the foreground in the low four:
// 0x2F is background 2, foreground 15.
constexpr std::uint8_t kBlancoSobreVerde = 0x2F;
// Held unsigned because the literal '\xDB' is negative where char is signed, and so would not
// equal 0xDB.
constexpr std::uint8_t kBloque = 0xDB;

// The frame with its three headings, rows 10 to 31, before anything falls.
std::string con_encabezados(int y) {
  if (y == 10) return fila('\xC9', '\xCD', '\xBB');
  if (y == 31) return fila('\xC8', '\xCD', '\xBC');
  if (y == 12) return sobre(kLado, 10, "           E S T R U C T U R A S  D E  D A T O S  I");
  if (y == 14)
    return sobre(kLado, 11, " I N G.  E N  S I S T E M A S  C O M P U T A C I O N A L E S");
  if (y == 16) return sobre(kLado, 23, " VALTORA, VTRA.,27 DE MAYO DEL 2004");
  return kLado;
}

// The ASSERT leaves only this helper, at the first wrong cell. A caller that must stop as well
// wraps the call in ASSERT_NO_FATAL_FAILURE.
void expect_frame_white_on_green(const con::Grid& g) {
  for (int y = 10; y <= 31; ++y)
    for (int x = 1; x <= 80; ++x)
      ASSERT_EQ(g.at(x, y).attr, kBlancoSobreVerde) << "column " << x << ", row " << y;
}

// The rows hold 6, 8, 10, 8 and 8 blocks, 40 in all, which is the count the sweep test expects in
// each frame. Their lengths differ too (8, 10, 10, 10 and 9 cells), so they do not all reach past
// column 80 at the same step.
const char* const kFigura[] = {
    "  \xDB\xDB\xDB\xDB\xDB\xDB",
    "\xDB\xDB\xDB \xDB\xDB \xDB\xDB\xDB",
    "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB",
    "\xDB\xDB\xDB\xDB  \xDB\xDB\xDB\xDB",
    " \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB",
};

// The whole screen of a farewell frame with the figure's top-left at (x, t): each figure row
// runs on past column 80 into the start of the row below.
std::vector<std::string> figura_en(int x, int t) {
  std::vector<std::string> filas(50, std::string(80, ' '));
  for (int r = 0; r < 5; ++r) {
    const std::string texto = kFigura[r];
    for (int i = 0; i < static_cast<int>(texto.size()); ++i) {
      // Cells are numbered across the whole screen from 0, so a column past 80 carries into the
      // next row by itself. With x = 74, t = 11 and r = 2 the row starts at 12 * 80 + 73 = 1033;
      // its eighth character is cell 1040, which is column 1 of the row below.
      const int celda = (t + r - 1) * 80 + (x - 1) + i;
      filas[static_cast<std::size_t>(celda / 80)][static_cast<std::size_t>(celda % 80)] = texto[i];
    }
  }
  return filas;
}

}  // namespace

// The tests read the recorded timeline after the credits have ended, not the live screen. Call
// correr() once per test: the vectors are not emptied, and a second run would fail on finding
// espera already set.
class CreditosTest : public ConsoleTest {
 protected:
  // Runs the credits to the exit, with a key pressed while the lines are still falling,
  // and splits the timeline at the key wait.
  void correr() {
    device.type("x", 3000);
    ASSERT_EQ(run([] { creditos(); }), 0);
    for (const con::Event& e : device.timeline()) {
      switch (e.kind) {
        // espera doubles as the state: while it is null a pause belongs to the falling lines,
        // afterwards to the farewell.
        case con::Event::Kind::Delay:
          (espera ? despedida : caida).push_back(&e);
          break;
        case con::Event::Kind::KeyWait:
          ASSERT_EQ(espera, nullptr) << "one key wait only";
          espera = &e;
          break;
        case con::Event::Kind::Exit:
          salida = &e;
          break;
        default:
          FAIL() << "unexpected event at " << e.at_ms << " ms";
      }
    }
    ASSERT_NE(espera, nullptr);
    // Compares addresses, so the exit must be the very last event recorded, not merely present.
    ASSERT_EQ(salida, &device.timeline().back());
  }

  // These pointers refer to events owned by the device's timeline, so the timeline must not be
  // cleared while they are in use.
  std::vector<const con::Event*> caida;      // the pauses of the falling lines
  const con::Event* espera = nullptr;        // the wait for a key
  std::vector<const con::Event*> despedida;  // one pause per farewell frame
  const con::Event* salida = nullptr;
};

TEST_F(CreditosTest, HeadingsOnRowsTwelveFourteenAndSixteen) {
  ASSERT_NO_FATAL_FAILURE(correr());
  ASSERT_FALSE(caida.empty());
  const con::Grid& g = *caida[0]->screen;
  // Stops at row 17 because the first falling line is already on row 18 at this pause.
  for (int y = 10; y <= 17; ++y) EXPECT_EQ(row_text(g, y), con_encabezados(y)) << "row " << y;
  expect_frame_white_on_green(g);
}

TEST_F(CreditosTest, FallingLinesLeaveNothingBehind) {
  ASSERT_NO_FATAL_FAILURE(correr());
  struct Linea { const char* texto; int columna; int pausa; } lineas[] = {
      {"P R O Y E C T O ", 34, 100},
      {" PROFR:FLORIBET QUIRAL SOLBERA", 26, 140},
      {"  >INTEGRANTES DEL EQUIPO<", 26, 140},
      {"   OLMIR BASTERIOS VIRELA...", 26, 140},
      {"  TOLBRECHE MAURENT SEVO...", 26, 140},
      {"  VELUSKA POLDRISO TEVORIN.", 26, 150},
      {"     HASTA LA PROXIMA!!!", 26, 150},
  };
  // Seven lines with one pause on each of the rows 18 to 30. Checked before the loop, which
  // indexes caida without further tests.
  ASSERT_EQ(caida.size(), 7u * 13u);
  std::size_t k = 0;
  for (const auto& l : lineas) {
    // k runs on from one line to the next: the second line starts at pause 13, so its step 4 is
    // pause 17, on row 22.
    for (int paso = 0; paso < 13; ++paso, ++k) {
      SCOPED_TRACE(testing::Message() << "\"" << l.texto << "\" on row " << 18 + paso);
      EXPECT_EQ(caida[k]->value, l.pausa);
      const con::Grid& g = *caida[k]->screen;
      for (int y = 10; y <= 31; ++y) {
        // Every row but the current one must equal the bare frame, so text left on a row already
        // passed fails here.
        const std::string want =
            y == 18 + paso ? sobre(kLado, l.columna, l.texto) : con_encabezados(y);
        ASSERT_EQ(row_text(g, y), want) << "row " << y;
      }
      ASSERT_NO_FATAL_FAILURE(expect_frame_white_on_green(g));
    }
  }

  // The key pressed at 3 s waits until the last line has gone.
  EXPECT_EQ(espera->at_ms, 12480);
  EXPECT_EQ(espera->value, 'x');
  const con::Grid& g = *espera->screen;
  for (int y = 10; y <= 31; ++y) {
    const std::string want = y == 30 ? sobre(kLado, 37, "PRESIONE CUALQUIER TECLA PARA SALIR...")
                                     : con_encabezados(y);
    EXPECT_EQ(row_text(g, y), want) << "row " << y;
  }
  expect_frame_white_on_green(g);
}

TEST_F(CreditosTest, OverTheTableItsRowsOutsideTheFrameStayUntilTheFarewell) {
  pantalla();
  // A copy, since the credits draw over the live screen.
  const con::Grid mesa = screen();
  // Must come before correr(), which sorts every event on the timeline and stores pointers into
  // it.
  device.clear_timeline();
  ASSERT_NO_FATAL_FAILURE(correr());
  const con::Grid& g = *espera->screen;
  for (int y = 1; y <= 50; ++y) {
    // Jumps over the frame, rows 10 to 31, which the credits do redraw.
    if (y == 10) y = 32;
    for (int x = 1; x <= 80; ++x)
      ASSERT_EQ(g.at(x, y), mesa.at(x, y)) << "column " << x << ", row " << y;
  }
}

TEST_F(CreditosTest, EachSweepShowsItsColourFromItsSecondFrame) {
  ASSERT_NO_FATAL_FAILURE(correr());
  // 54 to 73 through textcolor: the eleventh, 64, is black.
  const int colores[20] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  ASSERT_EQ(despedida.size(), 20u * 74u);
  for (int barrido = 0; barrido < 20; ++barrido) {
    for (int x = 1; x <= 74; ++x) {
      // Frames lie sweep after sweep, 74 to each: the third sweep's first column is frame 2 * 74 =
      // 148.
      const con::Event& e = *despedida[static_cast<std::size_t>(barrido * 74 + x - 1)];
      SCOPED_TRACE(testing::Message() << "sweep " << barrido + 1 << ", column " << x);
      ASSERT_EQ(e.value, 20);
      // The figure takes the colour of the clearing before it: the previous sweep's at the
      // first frame, white at the very first.
      const int color = x > 1 ? colores[barrido] : barrido > 0 ? colores[barrido - 1] : 15;
      int bloques = 0;
      for (int y = 1; y <= 50; ++y)
        for (int cx = 1; cx <= 80; ++cx) {
          const con::Cell& c = e.screen->at(cx, y);
          ASSERT_EQ(c.attr, color) << "at (" << cx << ", " << y << ")";
          // Counts characters rather than colours, so the figure is still found in the eleventh
          // sweep, where it is black on black.
          bloques += c.ch == kBloque;
        }
      ASSERT_EQ(bloques, 40) << "one whole figure and nothing left of the frame before";
    }
  }
}

TEST_F(CreditosTest, FigureSweepsDownAndWrapsPastTheRightEdge) {
  ASSERT_NO_FATAL_FAILURE(correr());
  const std::string B = "\xDB";
  struct Caso {
    int barrido, x;
    // Entry i is where figure row i lands once it wraps. At column 73 the ten-cell rows spill two
    // cells, the nine-cell row one and the eight-cell row none. At column 1 nothing wraps, and the
    // entries show figure rows 1 to 4 themselves.
    std::array<std::string, 5> inicio_debajo;  // columns 1 to 3 of the five rows below the top
  } casos[] = {
      {1, 1, {B + B + B, B + B + B, B + B + B, " " + B + B, "   "}},
      {1, 71, {"   ", "   ", "   ", "   ", "   "}},
      {1, 72, {"   ", B + "  ", B + "  ", B + "  ", "   "}},
      {1, 73, {"   ", B + B + " ", B + B + " ", B + B + " ", B + "  "}},
      {1, 74, {B + "  ", B + B + B, B + B + B, B + B + B, B + B + " "}},
      {11, 40, {"   ", "   ", "   ", "   ", "   "}},
      {20, 74, {B + "  ", B + B + B, B + B + B, B + B + B, B + B + " "}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << "sweep " << c.barrido << ", column " << c.x);
    // Each sweep runs one row lower: the top is on row 11 in the first and row 30 in the
    // twentieth, whose wrapped cells reach row 34 or 35, still within the 50 rows.
    const int t = 10 + c.barrido;
    const con::Grid& g = *despedida[static_cast<std::size_t>((c.barrido - 1) * 74 + c.x - 1)]->screen;
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(row_text(g, t + 1 + i, 1, 3), c.inicio_debajo[static_cast<std::size_t>(i)])
          << "row " << t + 1 + i;
    const auto want = figura_en(c.x, t);
    for (int y = 1; y <= 50; ++y)
      EXPECT_EQ(row_text(g, y), want[static_cast<std::size_t>(y - 1)]) << "row " << y;
  }
}

TEST_F(CreditosTest, EndsOnABlankLightBlueScreenWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(correr());
  EXPECT_EQ(despedida.front()->at_ms, espera->at_ms) << "the farewell starts at the key";
  // 20 sweeps * 74 frames * 20 ms = 29600.
  EXPECT_EQ(salida->at_ms - espera->at_ms, 29600);
  EXPECT_EQ(salida->value, 0);
  const con::Grid& g = *salida->screen;
  for (int y = 1; y <= 50; ++y)
    for (int x = 1; x <= 80; ++x)
      ASSERT_EQ(g.at(x, y), (con::Cell{' ', 0x09})) << "at (" << x << ", " << y << ")";
  EXPECT_EQ(g.cursor_x(), 1);
  EXPECT_EQ(g.cursor_y(), 1);
}

TEST_F(CreditosTest, GameOpensWithTheLoadingBarAndTheTitleAndEndsWithTheFarewell) {
  // "x" answers the loading screen, and "2" with Enter chooses to leave at the start menu, so no
  // hand is played.
  device.type("x2\n");
  EXPECT_EQ(run([] { juego(); }), 0);
  const auto lecturas = testing_support::events_of(device, con::Event::Kind::KeyWait);
  // At least two, because only the first two reads are indexed below and later ones may follow.
  ASSERT_GE(lecturas.size(), 2u);
  EXPECT_EQ(lecturas[0]->at_ms, 5000) << "the loading bar";
  EXPECT_EQ(lecturas[1]->at_ms, 5000 + 4500) << "the title, then the start menu reads";
  EXPECT_EQ(row_text(*lecturas[1]->screen, 18, 9, 70),
            "BBBB   LL     AAAAA  CC     KKKK        JJ  AAAAA  CC     KKKK");
  ASSERT_NE(device.exit_status(), std::nullopt);
  // The sum, 51580 ms, leaves no time for the key waits: they must add nothing to the clock.
  EXPECT_EQ(device.timeline().back().at_ms, 5000 + 4500 + 12480 + 29600)
      << "the credits and the farewell";
}

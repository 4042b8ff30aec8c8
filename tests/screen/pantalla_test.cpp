// SPDX-License-Identifier: MIT
// The green box and the table screen: their cells, their colours and the banner's unrolling.
#include <gtest/gtest.h>

#include <string>

#include "screen/pantalla.h"
#include "support/console_fixture.h"
#include "support/filas.h"

using testing_support::events_of;
using testing_support::fila;
using testing_support::kLado;
using testing_support::row_text;
using testing_support::sobre;

namespace {

// The low nibble is foreground 15 and bits 4 to 6 hold background 2. Bit 7 is clear, so a cell
// with that bit set fails the comparison too.
constexpr std::uint8_t kBlancoSobreVerde = 0x2F;

const std::string kArriba = fila('\xC9', '\xCD', '\xBB');

// Entry 0 belongs on row 3 and entry 4 on row 7, each starting at column 9. The strings differ in
// length, and the side row beneath supplies the blanks after a shorter one. The lower-case k is
// expected text: it is the 62nd character of its row, so it falls on column 70.
const char* const kBanner[] = {
    "BBBBB  LL     AAAAA  CCCCC  KK  KK      JJ  AAAAA  CCCCC  KK  KK",
    "BB BB  LL     AA AA  CC     KK  KK      JJ  AA AA  CC     KK  KK",
    "BBBB   LL     AAAAA  CC     KKKK        JJ  AAAAA  CC     KKKk",
    "BB BB  LL     AA AA  CC     KK KK    JJ JJ  AA AA  CC     KK KK",
    "BBBBB  LLLLL  AA AA  CCCCC  KK  KK    JJJ   AA AA  CCCCC  KK  KK",
};

// The table screen as it must stand once drawn, rows 1 to 40.
std::string mesa(int y) {
  const std::string divisor = sobre(kLado, 50, "\xBA");
  const std::string cruce = fila('\xCC', '\xCD', '\xB9');  // a separator over the whole width
  if (y == 1) return kArriba;
  if (y >= 3 && y <= 7) return sobre(kLado, 9, kBanner[y - 3]);
  if (y == 2 || y == 8) return kLado;
  if (y == 9) return sobre(cruce, 50, "\xCB");
  // The separator covers only the right-hand panel: 1 + 29 + 1 characters from column 50 end at
  // column 80, so its last one replaces the frame's right edge.
  if (y == 14) return sobre(kLado, 50, "\xCC" + std::string(29, '\xCD') + "\xB9");
  if (y == 24) return sobre(cruce, 50, "\xCE");
  if (y == 40) return sobre(fila('\xC8', '\xCD', '\xBC'), 50, "\xCA");
  // Reached by the rows with no case above: 10 to 13, 15 to 23 and 25 to 39.
  return divisor;
}

void expect_table(const con::Grid& g) {
  for (int y = 1; y <= 40; ++y) {
    SCOPED_TRACE(testing::Message() << "row " << y);
    EXPECT_EQ(row_text(g, y), mesa(y));
    for (int x = 1; x <= 80; ++x)
      if (g.at(x, y).attr != kBlancoSobreVerde) {
        // One report per row is enough: the break stops a wrongly coloured row from adding up to
        // 80 failures, and the rows after it are still checked.
        ADD_FAILURE() << "column " << x << " has attribute " << int(g.at(x, y).attr);
        break;
      }
  }
}

}  // namespace

class PantallaTest : public ConsoleTest {};

TEST_F(PantallaTest, TableScreenRowByRowInWhiteOnGreen) {
  pantalla();
  expect_table(screen());
  // The corner of row 24 goes out by plain output and still stands white on green.
  EXPECT_EQ(screen().at(80, 24), (con::Cell{0xB9, kBlancoSobreVerde}));
  // Spelled out apart from kBanner, so editing the table alone cannot change what is expected
  // here.
  EXPECT_EQ(row_text(screen(), 5, 67, 70), "KKKk");
  EXPECT_EQ(screen().attribute(), kBlancoSobreVerde);
  // The cursor rests just right of the divider, on the middle separator's row.
  EXPECT_EQ(screen().cursor_x(), 51);
  EXPECT_EQ(screen().cursor_y(), 24);
}

TEST_F(PantallaTest, DrawingAgainRepaintsRowsOneToFortyOnly) {
  // A background other than the table's makes any repainting below row 40 show up in the
  // attributes as well as in the text.
  con::textbackground(4);
  con::clrscr();
  con::gotoxy(1, 41);
  con::cprintf("FILA 41");
  con::gotoxy(70, 50);
  con::cprintf("FILA 50");
  pantalla();

  // What a hand leaves behind: cards, totals, banners, menus, in other colours.
  struct Escrito { int x, y; const char* texto; } escritos[] = {
      {3, 3, "XXXXXXXX"}, {30, 12, "Suma de cartas: 21"}, {52, 11, "   PUNTOS: 900"},
      {55, 35, "ELIGE UNA OPCION: 1"}, {1, 40, "ZZZZ"}, {10, 45, "FUERA DE LA MESA"},
  };
  con::textcolor(12);
  for (const auto& e : escritos) {
    con::gotoxy(e.x, e.y);
    con::cprintf("%s", e.texto);
  }
  // A copy is needed, since screen() returns a reference and the second drawing would change both
  // sides of the comparison.
  const con::Grid before_second = screen();
  pantalla();

  expect_table(screen());
  for (int y = 41; y <= 50; ++y) {
    SCOPED_TRACE(testing::Message() << "row " << y);
    for (int x = 1; x <= 80; ++x) ASSERT_EQ(screen().at(x, y), before_second.at(x, y));
  }
  // The snapshot was taken after the first drawing, so text wiped by that drawing would go
  // unnoticed in the loop above. These literals catch it.
  EXPECT_EQ(row_text(screen(), 41, 1, 7), "FILA 41");
  EXPECT_EQ(row_text(screen(), 45, 10, 25), "FUERA DE LA MESA");
  EXPECT_EQ(row_text(screen(), 50, 70, 76), "FILA 50");
}

TEST_F(PantallaTest, BannerUnrollsBeforeTheSeparators) {
  pantalla();
  const auto pausas = events_of(device, con::Event::Kind::Delay);
  ASSERT_EQ(pausas.size(), 4u);
  for (std::size_t k = 0; k < pausas.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "pause " << k);
    EXPECT_EQ(pausas[k]->value, 100);
    // Pauses are stamped with their start: 0, 100, 200 and 300 ms.
    EXPECT_EQ(pausas[k]->at_ms, static_cast<std::int64_t>(100 * k));
    const con::Grid& g = *pausas[k]->screen;
    EXPECT_EQ(row_text(g, 1), kArriba);
    for (int y = 3; y <= 7; ++y) {
      // With k = 1, rows 3 and 4 carry the banner and rows 5 to 7 are still plain. Row 7 appears
      // in no pause, as k stops at 3.
      const bool shown = y <= 3 + static_cast<int>(k);
      EXPECT_EQ(row_text(g, y), shown ? sobre(kLado, 9, kBanner[y - 3]) : kLado) << "row " << y;
    }
    // The separators, the divider and their junctions are not there yet.
    for (int y : {9, 14, 24, 30}) EXPECT_EQ(row_text(g, y), kLado) << "row " << y;
    EXPECT_EQ(row_text(g, 40), fila('\xC8', '\xCD', '\xBC'));
  }
  // Four pauses of 100 ms account for the whole clock.
  EXPECT_EQ(device.now_ms(), 400) << "no pause after the fifth row";
}

class MarkitoTest : public ConsoleTest {};

TEST_F(MarkitoTest, GreenBoxOnRowsTenToThirtyOneOnly) {
  con::textbackground(0);
  con::clrscr();
  con::gotoxy(5, 9);
  con::cprintf("ENCIMA");
  con::gotoxy(5, 32);
  con::cprintf("DEBAJO");
  const con::Grid before = screen();
  markito();

  for (int y = 1; y <= 50; ++y) {
    SCOPED_TRACE(testing::Message() << "row " << y);
    if (y < 10 || y > 31) {
      // Whole cells are compared, so a changed colour outside the box fails even where the text is
      // intact.
      for (int x = 1; x <= 80; ++x) ASSERT_EQ(screen().at(x, y), before.at(x, y));
      continue;
    }
    const std::string want = y == 10   ? kArriba
                             : y == 31 ? fila('\xC8', '\xCD', '\xBC')
                                       : kLado;
    EXPECT_EQ(row_text(screen(), y), want);
    for (int x = 1; x <= 80; ++x) ASSERT_EQ(screen().at(x, y).attr, kBlancoSobreVerde);
  }
  EXPECT_EQ(screen().attribute(), kBlancoSobreVerde);
  EXPECT_EQ(screen().cursor_x(), 1);
  // The cursor ends on the first row below the box, whose cells must still be untouched.
  EXPECT_EQ(screen().cursor_y(), 32);
  EXPECT_TRUE(device.timeline().empty()) << "drawn at once";
}

// SPDX-License-Identifier: MIT
// The loading screen with its bar and counts, and the flashing title that follows it.
#include <gtest/gtest.h>

#include <string>

#include "screen/cargando.h"
#include "support/console_fixture.h"
#include "support/filas.h"

using testing_support::bg;
using testing_support::events_of;
using testing_support::fg;
using testing_support::fila;
using testing_support::kLado;
using testing_support::row_text;

namespace {

constexpr int kAzul = 1;
constexpr int kVerde = 2;
constexpr int kRojoClaro = 12;
constexpr int kAmarillo = 14;

// The frame on rows 10 to 31, as its characters.
std::string marco(int y) {
  if (y == 10) return fila('\xC9', '\xCD', '\xBB');
  if (y == 31) return fila('\xC8', '\xCD', '\xBC');
  return kLado;
}

void expect_black_outside_rows_ten_to_thirty_one(const con::Grid& g) {
  for (int y = 1; y <= 50; ++y) {
    if (y == 10) y = 32;
    SCOPED_TRACE(testing::Message() << "row " << y);
    EXPECT_EQ(row_text(g, y), std::string(80, ' '));
    for (int x = 1; x <= 80; ++x) ASSERT_EQ(bg(g, x, y), 0) << "column " << x;
  }
}

}  // namespace

class CargandoTest : public ConsoleTest {
 protected:
  // A key pressed while the bar is still filling: the wait at the end takes it at once.
  void SetUp() override {
    ConsoleTest::SetUp();
    device.type("x", 1200);
    cargando();
  }
};

TEST_F(CargandoTest, LoadedScreenWaitsForTheKeyAlreadyPressed) {
  const auto lecturas = events_of(device, con::Event::Kind::KeyWait);
  ASSERT_EQ(lecturas.size(), 1u);
  EXPECT_EQ(lecturas[0], &device.timeline().back()) << "the key is read last";
  EXPECT_EQ(lecturas[0]->at_ms, 5000);
  EXPECT_EQ(lecturas[0]->value, 'x');
  const con::Grid& g = *lecturas[0]->screen;

  // Everything inside the frame that is not blank, with its colour.
  struct Texto { int x, y; std::string texto; int color; } textos[] = {
      {27, 17, std::string(25, '\xDB'), kAmarillo},
      {27, 18, "100% COMPLETADO", kAmarillo},
      {32, 22, "JUEGO  CARGADO", kRojoClaro},
      {21, 24, "PRESIONE CUALQUIER TECLA PARA COMENZAR...", kRojoClaro},
  };
  for (int y = 10; y <= 31; ++y) {
    SCOPED_TRACE(testing::Message() << "row " << y);
    std::string want = marco(y);
    for (const auto& t : textos)
      if (t.y == y) want.replace(static_cast<std::size_t>(t.x - 1), t.texto.size(), t.texto);
    EXPECT_EQ(row_text(g, y), want);
    for (int x = 1; x <= 80; ++x) ASSERT_EQ(bg(g, x, y), kAzul) << "column " << x;
  }
  for (const auto& t : textos) {
    SCOPED_TRACE(t.texto);
    for (int i = 0; i < static_cast<int>(t.texto.size()); ++i)
      EXPECT_EQ(fg(g, t.x + i, t.y), t.color) << "column " << t.x + i;
  }
  EXPECT_EQ(fg(g, 1, 10), kRojoClaro);
  EXPECT_EQ(fg(g, 32, 13), kAmarillo) << "\"CARGANDO JUEGO\" wiped in yellow";
  expect_black_outside_rows_ten_to_thirty_one(g);
  EXPECT_EQ(screen().attribute(), 0x1C) << "left light red on blue";
}

TEST_F(CargandoTest, BarFillsOneCellAndFourPointsEveryPause) {
  const auto pausas = events_of(device, con::Event::Kind::Delay);
  ASSERT_EQ(pausas.size(), 25u);
  for (int i = 0; i < 25; ++i) {
    SCOPED_TRACE(testing::Message() << "pause " << i);
    EXPECT_EQ(pausas[i]->value, 200);
    EXPECT_EQ(pausas[i]->at_ms, 200 * i);
    const con::Grid& g = *pausas[i]->screen;
    EXPECT_EQ(row_text(g, 13, 31, 46), " CARGANDO JUEGO ");
    EXPECT_EQ(row_text(g, 17, 26, 52), " " + std::string(25, '\xDB') + " ");
    for (int x = 27; x <= 51; ++x)
      ASSERT_EQ(fg(g, x, 17), x <= 27 + i ? kAmarillo : kRojoClaro) << "column " << x;
    // The count and its text, and a blank right after: no digit of an earlier count stays.
    const std::string cuenta = std::to_string(4 * i) + "% COMPLETADO ";
    EXPECT_EQ(row_text(g, 18, 26, 26 + static_cast<int>(cuenta.size())), " " + cuenta);
    EXPECT_EQ(fg(g, 27, 18), kAmarillo);
    EXPECT_EQ(row_text(g, 22, 2, 79), std::string(78, ' ')) << "not loaded yet";
  }
}

class InicioTest : public ConsoleTest {
 protected:
  // The title's own banner: its third row ends in "KKKK".
  static constexpr const char* kTitulo[] = {
      "BBBBB  LL     AAAAA  CCCCC  KK  KK      JJ  AAAAA  CCCCC  KK  KK",
      "BB BB  LL     AA AA  CC     KK  KK      JJ  AA AA  CC     KK  KK",
      "BBBB   LL     AAAAA  CC     KKKK        JJ  AAAAA  CC     KKKK",
      "BB BB  LL     AA AA  CC     KK KK    JJ JJ  AA AA  CC     KK KK",
      "BBBBB  LLLLL  AA AA  CCCCC  KK  KK    JJJ   AA AA  CCCCC  KK  KK",
  };
  static std::string con_titulo(int i) {
    std::string s = kLado;
    return s.replace(8, std::string(kTitulo[i]).size(), kTitulo[i]);
  }
};

TEST_F(InicioTest, AfterTheLoadingScreenTheWhiteTitleStaysAndNoKeyIsRead) {
  // As the game opens: the key for the loading screen, then the start menu typed ahead.
  device.type("x1\n");
  cargando();
  const std::int64_t start = device.now_ms();
  device.clear_timeline();
  inicio();

  EXPECT_EQ(device.now_ms() - start, 4500);
  EXPECT_TRUE(events_of(device, con::Event::Kind::KeyWait).empty());
  EXPECT_EQ(device.keys_left(), 2u) << "left for the start menu";

  const con::Grid& g = screen();
  for (int y = 10; y <= 31; ++y) {
    SCOPED_TRACE(testing::Message() << "row " << y);
    EXPECT_EQ(row_text(g, y), y >= 16 && y <= 20 ? con_titulo(y - 16) : marco(y));
    for (int x = 1; x <= 80; ++x) {
      ASSERT_EQ(bg(g, x, y), kVerde) << "column " << x;
      ASSERT_EQ(fg(g, x, y), 15) << "column " << x;
    }
  }
  EXPECT_EQ(row_text(g, 18, 67, 70), "KKKK");
  expect_black_outside_rows_ten_to_thirty_one(g);
  EXPECT_EQ(g.attribute(), 0x2F);
}

TEST_F(InicioTest, FiveFlashesEachErasedRowByRowButTheLast) {
  inicio();
  const auto pausas = events_of(device, con::Event::Kind::Delay);
  ASSERT_EQ(pausas.size(), 45u);
  const int colores[] = {15, 14, 12, 14, 15};
  for (int k = 0; k < 45; ++k) {
    const int destello = k / 10;
    const bool borrando = k % 10 >= 5;  // the second half of each flash's ten pauses
    const int fila_hecha = k % 5;       // the banner row just written or erased
    SCOPED_TRACE(testing::Message() << "pause " << k << ", flash " << destello
                                    << (borrando ? ", erasing row " : ", writing row ")
                                    << fila_hecha);
    EXPECT_EQ(pausas[k]->value, 100);
    EXPECT_EQ(pausas[k]->at_ms, 100 * k);
    const con::Grid& g = *pausas[k]->screen;
    for (int i = 0; i < 5; ++i) {
      // Writing: rows up to the current one show; erasing: rows up to it are gone.
      const bool shown = borrando ? i > fila_hecha : i <= fila_hecha;
      const int y = 16 + i;
      EXPECT_EQ(row_text(g, y), shown ? con_titulo(i) : kLado) << "row " << y;
      for (int x = 2; x <= 79; ++x) {
        ASSERT_EQ(bg(g, x, y), kVerde) << "column " << x << ", row " << y;
        if (shown && g.at(x, y).ch != ' ') {
          ASSERT_EQ(fg(g, x, y), colores[destello]) << "column " << x << ", row " << y;
        }
      }
    }
  }
}

// SPDX-License-Identifier: MIT
// The checked game that ends where the credits begin (the fuzzer's fast mode): it stops at the
// credits' first screen with the exit's checks, from each way into the credits.
#include <gtest/gtest.h>

#include <string>

#include "fuzz/checked_game.h"
#include "support/console_fixture.h"

using testing_support::row_text;

namespace {

struct Camino {
  const char* nombre;
  const char* teclas;  // then input ends
};
// With the calendar clock at second 0 the PC wins a hand stood on: 100 points lost each time.
constexpr Camino kCaminos[] = {
    {"quit at the start menu", "x2\n"},
    {"a hand, then no more", "x1\n1\n2\n2\nx"},
    {"input ended at the bet", "x1\n"},
};

class FinEnCreditosTest : public ConsoleTest {};

TEST_F(FinEnCreditosTest, TheGameStopsAtTheCreditsFirstScreen) {
  for (const Camino& camino : kCaminos) {
    for (const bool fin_en_creditos : {false, true}) {
      SCOPED_TRACE(std::string(camino.nombre) + (fin_en_creditos ? ", ended at the credits" : ""));
      con::HeadlessDevice headless;
      headless.keep_snapshots(false);
      headless.type(camino.teclas);
      checked::CheckedDevice::Opciones opciones;
      opciones.keep_timeline = false;
      opciones.fin_en_creditos = fin_en_creditos;
      checked::CheckedDevice device(headless, opciones);
      int esperas = 0;
      bool despedida = false;
      std::string ultima_fila_18;
      device.observar([&](const con::Grid& g, int) {
        ++esperas;
        ultima_fila_18 = row_text(g, 18);
        if (row_text(g, 12).find("E S T R U C T U R A S") == std::string::npos &&
            row_text(g, 11).find("\xDB\xDB\xDB\xDB\xDB\xDB") != std::string::npos)
          despedida = true;
      });

      const checked::Final fin = checked::jugar(device);
      EXPECT_FALSE(fin.atascado);
      EXPECT_EQ(fin.status, 0);
      for (const auto& falta : device.faults()) ADD_FAILURE() << falta;
      if (fin_en_creditos) {
        EXPECT_FALSE(despedida) << "the farewell was played";
        EXPECT_NE(ultima_fila_18.find("P R O Y E C T O"), std::string::npos)
            << "the last screen is not the credits' first: " << ultima_fila_18;
        EXPECT_LT(esperas, 200);
      } else {
        EXPECT_TRUE(despedida) << "the farewell was not played";
        EXPECT_GT(esperas, 1500);
      }
    }
  }
}

}  // namespace

// SPDX-License-Identifier: MIT
// The per-hand reset of the game state.
#include <gtest/gtest.h>

#include "mesa/estado.h"

namespace {

struct PorMano {
  std::int16_t nootra, evitar, c, f, c2, f2, c5c, c5c2, sumaJ1, contJ1, sumaPC, contPC;
  bool operator==(const PorMano&) const = default;
};

PorMano actual() {
  return {nootra, evitar, c, f, c2, f2, c5c, c5c2, sumaJ1, contJ1, sumaPC, contPC};
}

constexpr PorMano kInicio{0, 0, 11, 12, 11, 27, 2, 2, 0, 0, 0, 0};

// The state as the program finds it, read while this test program starts, before main and so
// before any test or reset has written to it.
struct AlArrancar {
  PorMano mano = actual();
  Puntos punt = ::punt;
  std::int16_t apu = ::apu;
};
const AlArrancar kAlArrancar;

}  // namespace

TEST(EstadoTest, StartValuesAreTheResetValues) {
  EXPECT_EQ(kAlArrancar.mano, kInicio) << "the values the program starts with";
  EXPECT_EQ(kAlArrancar.punt, 1000);
  EXPECT_EQ(kAlArrancar.apu, 0);
  nootra = 1; evitar = 1; c = 23; f = 20; c2 = 19; f2 = 35; c5c = 5; c5c2 = 4;
  sumaJ1 = 19; contJ1 = 1; sumaPC = 25; contPC = 0;
  punt = 1500;
  apu = 500;
  reiniciojuego();
  EXPECT_EQ(actual(), kInicio) << "the values a new game starts with";
  EXPECT_EQ(punt, 1000);
  EXPECT_EQ(apu, 0);
}

TEST(EstadoTest, ReiniciovarKeepsPointsAndBetAndIsIdempotent) {
  reiniciojuego();
  nootra = 1; evitar = 1; c = 23; f = 20; c2 = 19; f2 = 35; c5c = 5; c5c2 = 4;
  sumaJ1 = 19; contJ1 = 1; sumaPC = 25; contPC = 0;
  punt = 1500;
  apu = 500;
  reiniciovar();
  EXPECT_EQ(actual(), kInicio);
  EXPECT_EQ(punt, 1500);
  EXPECT_EQ(apu, 500);
  reiniciovar();
  EXPECT_EQ(actual(), kInicio);
}

// SPDX-License-Identifier: MIT
// The deck list: building order, the generator, draws at every kind of position, release.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/console_fixture.h"

using testing_support::row_text;

namespace {

using Carta = std::pair<int, int>;  // (val, fig)

// Owns its list: the constructor appends n nodes and the destructor releases whatever has not been
// drawn. valor and figura are the counters that crea reads and advances, and valrand is the number
// of cards left.
struct Mazo {
  NODO* ls = nullptr;
  std::int16_t valrand = 0;
  std::int16_t valor = 1;
  std::int16_t figura = 3;

  explicit Mazo(int n = 52) {
    for (int i = 0; i < n; ++i) insfin(ls, crea(valor, figura));
    valrand = static_cast<std::int16_t>(n);
  }
  ~Mazo() { libera(ls); }

  std::vector<Carta> cartas() const {
    std::vector<Carta> out;
    for (NODO* n = ls; n != nullptr; n = n->sig) out.emplace_back(n->val, n->fig);
    return out;
  }
  Carta sacar() {
    // retirar lowers valrand itself and hands the unlinked node over, so the card is copied out
    // before the node is deleted here.
    NODO* n = retirar(ls, valrand);
    EXPECT_EQ(n->sig, nullptr);
    Carta c{n->val, n->fig};
    delete n;
    return c;
  }
};

}  // namespace

class MazoTest : public ConsoleTest {};

TEST_F(MazoTest, FreshDeckIsInBuildingOrder) {
  Mazo m;
  auto cartas = m.cartas();
  ASSERT_EQ(cartas.size(), 52u);
  EXPECT_EQ(cartas[0], Carta(1, 3));
  EXPECT_EQ(cartas[13], Carta(1, 4));
  EXPECT_EQ(cartas[39], Carta(1, 6));
  EXPECT_EQ(cartas[51], Carta(13, 6));
  for (int p = 1; p <= 52; ++p) EXPECT_EQ(cartas[p - 1], Carta((p - 1) % 13 + 1, 3 + (p - 1) / 13));
  // The counter rests at 14, not 1: the step to the next figura is taken by the crea call after a
  // 13, and no 53rd call comes.
  EXPECT_EQ(m.valor, 14);
  EXPECT_EQ(m.figura, 6);
  EXPECT_EQ(nodos::vivos(), 52u);
}

TEST_F(MazoTest, GeneratorOutputsForKnownSeeds) {
  azar::srand(0);
  EXPECT_EQ(azar::rand(), 0);
  azar::srand(1);
  EXPECT_EQ(azar::rand(), 346);
  // Seeding again restarts the sequence, so 130 is the second output of seed 1.
  azar::srand(1);
  azar::rand();
  EXPECT_EQ(azar::rand(), 130);
}

TEST_F(MazoTest, DrawsWithinOneSecondFollowTheSeed) {
  // Each draw seeds again from the clock, so seed 1 gives 346 every time. With 52 cards 346 % 52 +
  // 1 = 35, which is (9, 5); with 51 left it is position 41, the 42nd card built, (3, 6).
  struct Case { std::int64_t second; std::vector<Carta> want; } cases[] = {
      {0, {{1, 3}, {2, 3}, {3, 3}, {4, 3}}},
      {1, {{9, 5}, {3, 6}, {10, 6}, {4, 3}}},
      {65537, {{9, 5}, {3, 6}, {10, 6}, {4, 3}}},  // the seed is the low 16 bits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    device.set_calendar_second(c.second);
    Mazo m;
    std::vector<Carta> got;
    for (int i = 0; i < 4; ++i) got.push_back(m.sacar());
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(m.valrand, 48);
    EXPECT_EQ(m.cartas().size(), 48u);
  }
}

TEST_F(MazoTest, DrawAtHeadMiddleOrTailUnlinksJustThatNode) {
  // Seed 1 gives the output 346, so a list of n cards gives up position 346 % n + 1.
  device.set_calendar_second(1);
  // For example 346 % 173 = 0 gives the head, and 346 % 347 = 346 gives position 347, the tail.
  struct Case { int n; int position; const char* where; } cases[] = {
      {2, 1, "head"}, {173, 1, "head"}, {3, 2, "middle"}, {7, 4, "middle"}, {347, 347, "tail"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    Mazo m(c.n);
    auto before = m.cartas();
    EXPECT_EQ(m.sacar(), before[c.position - 1]);
    before.erase(before.begin() + (c.position - 1));
    EXPECT_EQ(m.cartas(), before);
    EXPECT_EQ(m.valrand, c.n - 1);
  }
}

// Anything modulo 1 is 0, so this draw needs no set clock.
TEST_F(MazoTest, DrawingTheOnlyCardEmptiesTheList) {
  Mazo m(1);
  EXPECT_EQ(m.sacar(), Carta(1, 3));
  EXPECT_EQ(m.ls, nullptr);
  EXPECT_EQ(m.valrand, 0);
}

TEST_F(MazoTest, LiberaReleasesEveryNode) {
  struct Case { int n; } cases[] = {{0}, {1}, {52}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    NODO* ls = nullptr;
    std::int16_t valor = 1, figura = 3;
    for (int i = 0; i < c.n; ++i) insfin(ls, crea(valor, figura));
    libera(ls);
    EXPECT_EQ(ls, nullptr);
    EXPECT_EQ(nodos::vivos(), 0u);
  }
}

TEST_F(MazoTest, AllocationFailureShowsTheMessageAndEndsWithStatusZero) {
  // The screen is cleared in 14 on 1 and the current colours then changed, so the 0x1E below can
  // only come from the cells already there.
  con::textbackground(1);
  con::textcolor(14);
  con::clrscr();
  con::textbackground(0);
  con::textcolor(7);
  // Ten cards succeed, taking valor from 1 to 11, and the eleventh allocation fails.
  nodos::fallar_tras(10);
  NODO* ls = nullptr;
  std::int16_t valor = 1, figura = 3;
  auto status = run([&] {
    for (int i = 0; i < 52; ++i) insfin(ls, crea(valor, figura));
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(valor, 11) << "the counters are not touched by the failing call";
  EXPECT_EQ(row_text(screen(), 15, 5, 37), "Fallo en la asignacion de memoria");
  EXPECT_EQ(screen().at(5, 15).attr, 0x1E) << "plain output in the colours already there";
  EXPECT_EQ(device.exit_note(), "Fallo en la asignacion de memoria") << "for standard error too";
  // ls still holds the ten nodes appended before the failure.
  libera(ls);
}

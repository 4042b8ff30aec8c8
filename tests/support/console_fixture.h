// SPDX-License-Identifier: MIT
// A fresh headless console and a fresh game for every test (and every case of a table), a
// deck of chosen cards, and ways to read the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "deck/nodo.h"
#include "mesa/estado.h"
#include "support/nodos_contados.h"

namespace testing_support {

// The characters of row `y` from column `x1` to `x2`, as code page 437 bytes.
inline std::string row_text(const con::Grid& g, int y, int x1 = 1, int x2 = con::Grid::kCols) {
  std::string s;
  for (int x = x1; x <= x2; ++x) s += static_cast<char>(g.at(x, y).ch);
  return s;
}
inline int fg(const con::Grid& g, int x, int y) { return g.at(x, y).attr & 0x0F; }
inline int bg(const con::Grid& g, int x, int y) { return (g.at(x, y).attr >> 4) & 0x07; }

// The events of one kind in the timeline, in order.
inline std::vector<const con::Event*> events_of(const con::HeadlessDevice& b, con::Event::Kind k) {
  std::vector<const con::Event*> out;
  for (const auto& e : b.timeline())
    if (e.kind == k) out.push_back(&e);
  return out;
}

// Whether any screen the player was shown (at a pause, a read or the exit) held `texto` at
// (x, y).
inline bool mostrado(const con::HeadlessDevice& b, int x, int y, const std::string& texto) {
  for (const auto& e : b.timeline())
    if (e.screen && row_text(*e.screen, y, x, x + static_cast<int>(texto.size()) - 1) == texto)
      return true;
  return false;
}

using Carta = std::pair<std::int16_t, std::int16_t>;  // rank, suit

// Appends these cards to the deck list in draw order, counting them in `valrand`.
inline void mazo(NODO*& ls, std::int16_t& valrand, const std::vector<Carta>& cartas) {
  for (const auto& [val, fig] : cartas) {
    insfin(ls, new NODO{val, fig, nullptr});
    ++valrand;
  }
}

}  // namespace testing_support

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nodos::fallar_tras(-1);
    nueva(device);
  }
  void TearDown() override { nodos::liberar_huerfanos(); }

  // A console of its own for the next case of a table: a new device attached, the game state
  // as at program start, and whatever the fixture prepares.
  con::HeadlessDevice& consola_nueva() { return nueva(casos_.emplace_back()); }

  // What every console of the fixture is given once attached, on a game state just reset.
  virtual void preparar(con::HeadlessDevice&) {}

  // Runs `body` until it returns (nullopt) or ends the program (its exit status).
  template <typename F>
  std::optional<int> run(F&& body) {
    try {
      body();
      return std::nullopt;
    } catch (const con::ExitCalled& e) {
      return e.status;
    }
  }

  const con::Grid& screen() { return con::screen(); }

  bool mostrado(int x, int y, const std::string& texto) {
    return testing_support::mostrado(device, x, y, texto);
  }

  con::HeadlessDevice device;

 private:
  con::HeadlessDevice& nueva(con::HeadlessDevice& b) {
    reiniciojuego();
    con::attach(b);
    preparar(b);
    return b;
  }

  std::list<con::HeadlessDevice> casos_;
};

// A console cleared to the table's white on green, as the hand's writers find it.
class TableTest : public ConsoleTest {
 protected:
  void preparar(con::HeadlessDevice& b) override {
    ConsoleTest::preparar(b);
    limpiar_mesa();
  }

  static void limpiar_mesa() {
    con::textbackground(10);
    con::textcolor(15);
    con::clrscr();
  }
};

// The table with a deck list of chosen cards; every draw takes the head of the list.
class DeckTableTest : public TableTest {
 protected:
  void preparar(con::HeadlessDevice& b) override {
    TableTest::preparar(b);
    libera(ls);
    valrand = 0;
    b.set_calendar_second(0);
  }

  // Appends these cards in draw order.
  void mazo(const std::vector<testing_support::Carta>& cartas) {
    testing_support::mazo(ls, valrand, cartas);
  }

  NODO* ls = nullptr;
  std::int16_t valrand = 0;
};

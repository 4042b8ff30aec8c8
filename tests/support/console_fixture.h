// A fresh headless console and a fresh game for every test, and ways to read the screen.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "deck/nodo.h"
#include "game/estado.h"
#include "screen/console/console.h"
#include "screen/console/headless.h"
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

// Snapshots taken at each delay of the timeline, in order.
inline std::vector<const con::Event*> events_of(const con::HeadlessBackend& b, con::Event::Kind k) {
  std::vector<const con::Event*> out;
  for (const auto& e : b.timeline())
    if (e.kind == k) out.push_back(&e);
  return out;
}

}  // namespace testing_support

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reiniciojuego();
    nodos::fallar_tras(-1);
    con::attach(backend);
  }
  void TearDown() override { nodos::liberar_huerfanos(); }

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

  con::HeadlessBackend backend;
};

// A console cleared to the table's white on green, as the hand's writers find it.
class TableTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    con::textbackground(10);
    con::textcolor(15);
    con::clrscr();
  }
};

// SPDX-License-Identifier: MIT
// The table said again on request: at every read of whole games, what the screen still shows,
// box by box, the stake once placed, the question last; and on small screens of its own, the
// rules it reads the screen by (a rewritten line, an erased one, a picture half covered, the
// echo of a refused answer).
#include "console/recap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "console/transcript.h"
#include "support/device_in_front.h"
#include "support/scripted_game.h"

namespace {

using Lines = std::vector<std::string>;
constexpr std::int64_t kSecond = 946684800;  // the deal: Q♠ 8♣ against 7♣ J♠, then 5♣

// What "?" would get at each read of the game: the recap as the screen stands.
class Asker final : public testing_support::DeviceInFront {
 public:
  explicit Asker(con::Device& inner) : DeviceInFront(inner) {}
  Traits traits() const override {
    Traits traits = DeviceInFront::traits();
    traits.scribe = &con::transcript();
    return traits;
  }
  void wait(const con::Wait& wait, con::Wake& wake) override {
    if (wait.what != con::Awaiting::Time && !asked_at_this_read_) {
      recaps.push_back(con::transcript().recap(con::screen()));
      asked_at_this_read_ = true;
    }
    DeviceInFront::wait(wait, wake);
    // A line's keys come one a wait: its read ends with its Enter.
    if (!wake.keys.empty() && (wait.what == con::Awaiting::Key || wake.keys.back().ch == '\r'))
      asked_at_this_read_ = false;
  }
  std::vector<Lines> recaps;

 private:
  bool asked_at_this_read_ = false;
};

TEST(Recap, AtEveryReadOfAWholeGameTheTableAsItStands) {
  con::HeadlessDevice console;
  console.set_calendar_second(kSecond);
  // Each key pressed only when the game waits for it: one recap for each read.
  const char* keys[] = {"k", "1\n", "3\n", "2\n", "1\n", "1\n", "2\n", "2\n", "x", "y"};
  for (std::size_t i = 0; i < std::size(keys); ++i)
    console.type(keys[i], static_cast<std::int64_t>(i + 1) * 100'000);
  Asker asker(console);
  testing_support::play_scripted(asker);

  const Lines mano1 = {"BLACK JACK", "TU JUEGO", "Tu carta: Q de picas",
                       "Tu carta: 8 de tr\x82" "boles", "Suma de cartas: 18", "JUEGO PC",
                       "Carta de la PC: 7 de tr\x82" "boles", "Carta de la PC: J de picas",
                       "Suma de cartas: 17"};
  const Lines menu = {"PEDIR OTRA   :1", "ASI ME QUEDO :2", "SALIR        :3", "ELIGE UNA OPCION:"};
  auto with = [](Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<Lines> want = {
      {"100% COMPLETADO", "JUEGO  CARGADO", "PRESIONE CUALQUIER TECLA PARA COMENZAR..."},
      {"BLACK JACK", "JUGAR:1                SALIR:2", "ELIGE OPCION:"},
      {"BLACK JACK", "PUNTOS: 1000", "CUANTO DESEAS APOSTAR:", "100:1    200:2    500:3"},
      // The stake: the echoed key read as the option it chose, the options said no more.
      with(mano1, with({"PUNTOS: 1000", "CUANTO DESEAS APOSTAR: 500"}, menu)),
      // The PC's card of the stand, its new total, the banner left on the table.
      {"BLACK JACK", "TU JUEGO", "Tu carta: Q de picas", "Tu carta: 8 de tr\x82" "boles",
       "Suma de cartas: 18", "-> TU GANAS!!!", "JUEGO PC", "Carta de la PC: 7 de tr\x82" "boles",
       "Carta de la PC: J de picas", "Carta de la PC: 5 de tr\x82" "boles", "Suma de cartas: 22",
       "PUNTOS: 1000", "CUANTO DESEAS APOSTAR: 500", "OTRA VEZ     :1", "YA NO        :2",
       "ELIGE UNA OPCION:"},
      // A new table: nothing of the last hand is left.
      {"BLACK JACK", "PUNTOS: 1500", "CUANTO DESEAS APOSTAR:", "100:1    200:2    500:3"},
      with(mano1, with({"PUNTOS: 1500", "CUANTO DESEAS APOSTAR: 100"}, menu)),
      {"BLACK JACK", "TU JUEGO", "Tu carta: Q de picas", "Tu carta: 8 de tr\x82" "boles",
       "Suma de cartas: 18", "-> TU GANAS!!!", "JUEGO PC", "Carta de la PC: 7 de tr\x82" "boles",
       "Carta de la PC: J de picas", "Carta de la PC: 5 de tr\x82" "boles", "Suma de cartas: 22",
       "PUNTOS: 1500", "CUANTO DESEAS APOSTAR: 100", "OTRA VEZ     :1", "YA NO        :2",
       "ELIGE UNA OPCION:"},
      // A pause whose line asks nothing: its cue again at the end.
      {"TUS PUNTOS ACUMULADOS EN JUEGO FUERON: 1600", "Pulsa Enter para seguir."},
      {"E S T R U C T U R A S  D E  D A T O S  I",
       "I N G.  E N  S I S T E M A S  C O M P U T A C I O N A L E S",
       "VALTORA, VTRA.,27 DE MAYO DEL 2004", "PRESIONE CUALQUIER TECLA PARA SALIR..."},
  };
  ASSERT_EQ(asker.recaps.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("read " + std::to_string(i + 1) + " (" + keys[i] + ")");
    EXPECT_EQ(asker.recaps[i], want[i]);
  }
}

// Small screens of the recap's own, each written through the console operations.
TEST(Recap, ReadsTheScreenAsItStands) {
  const std::string side = "\xBA" + std::string(78, ' ') + "\xBA";
  auto frame = [&](int top, int bottom) {
    con::gotoxy(1, top);
    con::cprintf("\xC9%s\xBB", std::string(78, '\xCD'));
    for (int y = top + 1; y < bottom; ++y) con::cprintf("%s", side);
    con::cprintf("\xC8%s\xBC", std::string(78, '\xCD'));
  };
  // Typing is echoed on the grid alone, as the line input does.
  auto echo = [](int x, int y, const char* typed) {
    con::gotoxy(x, y);
    for (const char* c = typed; *c; ++c) con::screen().put_plain(static_cast<std::uint8_t>(*c));
  };
  const struct {
    const char* name;
    std::function<void()> write;
    Lines said;
  } cases[] = {
      {"a line rewritten in place is said as it is now, where it was last written",
       [&] {
         frame(1, 10);
         con::gotoxy(5, 3);
         con::cprintf("Suma: 10");
         con::gotoxy(5, 5);
         con::cprintf("OTRA");
         con::gotoxy(5, 3);
         con::cprintf("Suma: 18");
       },
       {"OTRA", "Suma: 18"}},
      {"an erased line is not said, a line partly overwritten neither",
       [&] {
         frame(1, 10);
         con::gotoxy(5, 3);
         con::cprintf("OPCION NO VALIDA");
         con::gotoxy(5, 3);
         con::printf("                ");
         con::gotoxy(5, 4);
         con::cprintf("TU JUEGO");
         con::gotoxy(8, 4);
         con::printf("X");
       },
       {"X"}},
      {"boxes in columns: the left one top to bottom, then the right one",
       [&] {
         frame(1, 20);
         con::gotoxy(40, 1);
         con::cprintf("\xCB");
         for (int y = 2; y < 20; ++y) {
           con::gotoxy(40, y);
           con::cprintf("\xBA");
         }
         con::gotoxy(40, 10);
         con::cprintf("\xCC%s\xB9", std::string(39, '\xCD'));
         con::gotoxy(1, 10);
         con::cprintf("\xCC");
         con::gotoxy(45, 12);
         con::cprintf("ABAJO DERECHA");
         con::gotoxy(45, 3);
         con::cprintf("ARRIBA DERECHA");
         con::gotoxy(5, 10);
         con::cprintf("TITULO");  // set into the separator: the box below's
         con::gotoxy(5, 3);
         con::cprintf("ARRIBA IZQUIERDA");
       },
       {"ARRIBA IZQUIERDA", "TITULO", "ARRIBA DERECHA", "ABAJO DERECHA"}},
      {"a picture is said while most of its cells show, at its first cell",
       [&] {
         frame(1, 10);
         con::gotoxy(30, 3);
         con::cprintf("Suma de cartas: 21");
         con::announce("Tu carta: As de picas");
         con::gotoxy(30, 3);
         con::cprintf("Suma de cartas: 21");  // not a picture: it ends nothing
         {
           const con::Decorative cara;
           for (int x : {3, 5, 7}) {
             con::gotoxy(x, 4);
             con::cprintf("A");
           }
         }
         con::announce("Tu carta: K de picas");
         {
           const con::Decorative cara;
           con::gotoxy(3, 6);
           con::cprintf("K");
           con::gotoxy(5, 6);
           con::cprintf("K");
         }
         con::gotoxy(7, 4);
         con::printf(" ");  // one of the ace's three cells covered
         con::gotoxy(5, 6);
         con::printf(" ");  // half of the king's
       },
       {"Tu carta: As de picas", "Suma de cartas: 21"}},
      // Each line and each picture's cell where the grid put it, past the wrap after the
      // last column too.
      {"a line after a write that wrapped is found on the row the wrap led to",
       [] {
         con::gotoxy(76, 3);
         con::cprintf("ABCDEFG\r\nHOLA");
       },
       {"ABCDEFG", "HOLA"}},
      {"a picture that wraps is shown where its cells went",
       [] {
         con::announce("Tu carta: 2 de picas");
         const con::Decorative cara;
         con::gotoxy(80, 5);
         con::cprintf("\xDB\xDB\xDB");
       },
       {"Tu carta: 2 de picas"}},
      {"an answer after an earlier question is said, the one asked now is not",
       [&] {
         frame(1, 10);
         con::gotoxy(5, 3);
         con::cprintf("CUANTO:");
         con::gotoxy(5, 4);
         con::cprintf("10:1  20:2");
         echo(12, 3, "2");
         con::gotoxy(5, 6);
         con::cprintf("NOMBRE:");
         con::gotoxy(5, 7);
         con::cprintf("ELIGE: ");
         echo(12, 7, "abc");  // a refused answer's echo, which the game asks over
       },
       {"CUANTO: 20", "NOMBRE:", "ELIGE:"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    con::HeadlessDevice fresh;
    con::attach(fresh);
    c.write();
    EXPECT_EQ(con::transcript().recap(con::screen()), c.said);
  }
}

// A pause for any key whose last line asks nothing gets one line that says Enter goes on,
// once, and the recap of that wait ends with it too.
TEST(Recap, APauseThatAsksNothingSaysEnterGoesOn) {
  const std::string cue = "Pulsa Enter para seguir.";
  const struct {
    const char* shown;
    const char* line;  // as taken down
    bool cued;
  } cases[] = {
      {"TUS PUNTOS ACUMULADOS EN JUEGO FUERON: 1500", "TUS PUNTOS ACUMULADOS EN JUEGO FUERON: 1500", true},
      {"     LOOOSER", "LOOOSER", true},
      {"PRESIONE CUALQUIER TECLA PARA SALIR...", "PRESIONE CUALQUIER TECLA PARA SALIR...", false},
      {"ELIGE UNA OPCION: ", "ELIGE UNA OPCION:", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    con::HeadlessDevice console;
    console.type("xy");
    Asker asker(console);
    con::attach(asker);
    con::gotoxy(18, 20);
    con::cprintf(c.shown);
    con::getch();
    con::getch();  // a second pause right after: its last line is the cue, or the prompt
    EXPECT_EQ(con::transcript().take(), c.cued ? Lines({c.line, cue}) : Lines({c.line}));
    ASSERT_EQ(asker.recaps.size(), 2u);
    EXPECT_EQ(asker.recaps[0].back(), c.cued ? cue : c.line);
  }
}

}  // namespace

// SPDX-License-Identifier: MIT
// Points, the bet prompt with its rejections and the bankrupt notice, and both settlements
// with their fanfare and win banner.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rules/apuesta.h"
#include "support/console_fixture.h"

using testing_support::bg;
using testing_support::events_of;
using testing_support::fg;
using testing_support::row_text;

class ApuestaTest : public TableTest {};

TEST_F(ApuestaTest, PuntosShowsPointsBeyondSixteenBits) {
  for (Puntos p : {Puntos{1000}, Puntos{0}, Puntos{33200}, Puntos{4000000000}}) {
    SCOPED_TRACE(p);
    punt = p;
    con::textcolor(0);
    puntos();
    const std::string linea = "   PUNTOS: " + std::to_string(p);
    EXPECT_EQ(row_text(screen(), 11, 52, 51 + static_cast<int>(linea.size())), linea);
    EXPECT_EQ(screen().at(63, 11).attr, 0x2F) << "white on green";
  }
}

TEST_F(ApuestaTest, BetTable) {
  struct Caso {
    Puntos punt;
    const char* tecleado;      // the first line typed; "1" follows when it is rejected
    std::int16_t apuesta;      // the bet accepted in the end
    const char* rechazo;       // the blinking message of the first line, or nullptr
  };
  const Caso casos[] = {
      {1000, "1\n", 100, nullptr},
      {1000, "2\n", 200, nullptr},
      {1000, "3\n", 500, nullptr},
      {200, "2\n", 200, nullptr},
      {500, "3\n", 500, nullptr},
      {200, "3\n", 100, "  NO TE ALCANZA  "},
      {100, "2\n", 100, "  NO TE ALCANZA  "},
      {100, "3\n", 100, "  NO TE ALCANZA  "},
      {400, "3\n", 100, "  NO TE ALCANZA  "},
      {1000, "\n", 100, "APUESTA NO VALIDA"},
      {1000, " 1\n", 100, "APUESTA NO VALIDA"},
      {1000, "4\n", 100, "APUESTA NO VALIDA"},
      {1000, "x\n", 100, "APUESTA NO VALIDA"},
      {1000, "32\n", 500, nullptr},  // only the first character counts
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(testing::PrintToString(std::string(caso.tecleado)) + " with " +
                 std::to_string(caso.punt));
    con::HeadlessDevice& b = consola_nueva();
    punt = caso.punt;
    b.type(caso.tecleado);
    if (caso.rechazo) b.type("1\n");
    b.type("z\n");  // whatever the prompt leaves unread

    std::int16_t apuesta_hecha = 0;
    EXPECT_EQ(run([&] { apuesta_hecha = apuesta(); }), std::nullopt);
    EXPECT_EQ(apuesta_hecha, caso.apuesta);
    EXPECT_EQ(punt, caso.punt) << "taking the bet moves no points";
    EXPECT_EQ(row_text(screen(), 18, 54, 75), "CUANTO DESEAS APOSTAR:");
    EXPECT_EQ(row_text(screen(), 16, 54, 76), "100:1    200:2    500:3");
    EXPECT_EQ(screen().at(54, 16).attr, 0x2F);
    EXPECT_EQ(screen().at(54, 18).attr, 0x2F);
    std::string eco = caso.rechazo ? "1" : std::string(caso.tecleado, std::strlen(caso.tecleado) - 1);
    eco.resize(4, ' ');
    EXPECT_EQ(row_text(screen(), 18, 76, 79), eco) << "the accepted answer stays echoed";
    EXPECT_EQ(con::getchar(), 'z') << "the rest of each answer's line is discarded";

    const auto delays = events_of(b, con::Event::Kind::Delay);
    if (!caso.rechazo) {
      EXPECT_TRUE(delays.empty());
      continue;
    }
    // Echo erased, then three times the message for 500 ms and 17 blanks for 500 ms.
    ASSERT_EQ(delays.size(), 6u);
    for (std::size_t i = 0; i < delays.size(); ++i) {
      SCOPED_TRACE(i);
      const con::Grid& g = *delays[i]->screen;
      EXPECT_EQ(delays[i]->value, 500);
      EXPECT_EQ(delays[i]->at_ms, static_cast<std::int64_t>(500 * i));
      EXPECT_EQ(row_text(g, 18, 76, 79), "    ");
      EXPECT_EQ(row_text(g, 21, 57, 73), i % 2 == 0 ? caso.rechazo : std::string(17, ' '));
      EXPECT_EQ(g.at(60, 21).attr, 0x2F) << "white on green, written and erased";
    }
  }
}

TEST_F(ApuestaTest, RejectionsFollowOneAnotherUntilABetFits) {
  punt = 200;
  device.type("3\n\n5\n2\n");
  std::int16_t apuesta_hecha = 0;
  run([&] { apuesta_hecha = apuesta(); });
  EXPECT_EQ(apuesta_hecha, 200);
  const auto delays = events_of(device, con::Event::Kind::Delay);
  ASSERT_EQ(delays.size(), 18u);
  EXPECT_EQ(row_text(*delays[0]->screen, 21, 57, 73), "  NO TE ALCANZA  ");
  EXPECT_EQ(row_text(*delays[6]->screen, 21, 57, 73), "APUESTA NO VALIDA");
  EXPECT_EQ(row_text(*delays[12]->screen, 21, 57, 73), "APUESTA NO VALIDA");
}

TEST_F(ApuestaTest, NoPointsShowsTheNoticeThenTheCreditsAfterAKey) {
  punt = 0;
  // The table as a hand begins: something on row 30 that the notice leaves alone.
  con::gotoxy(57, 30);
  con::cprintf("row thirty");
  device.type("k");
  EXPECT_EQ(run([] { apuesta(); }), 0);
  // The first wait is the notice's; what follows belongs to the credits.
  const auto waits = events_of(device, con::Event::Kind::KeyWait);
  ASSERT_FALSE(waits.empty());
  EXPECT_EQ(waits[0]->value, 'k');
  const con::Grid& g = *waits[0]->screen;
  EXPECT_EQ(row_text(g, 28, 57, 73), "TUS PUNTOS SE HAN");
  EXPECT_EQ(row_text(g, 29, 57, 69), "    TERMINADO");
  EXPECT_EQ(row_text(g, 30, 57, 66), "row thirty");
  EXPECT_EQ(row_text(g, 31, 57, 72), " SUERTE  PARA LA");
  EXPECT_EQ(row_text(g, 32, 57, 73), "     PROXIMA     ");
  EXPECT_EQ(row_text(g, 33, 57, 68), "     LOOOSER");
  EXPECT_EQ(g.at(62, 33).attr, 0x2F);
  EXPECT_EQ(row_text(g, 18, 54, 75), std::string(22, ' ')) << "no bet prompt";
  EXPECT_EQ(device.timeline().front().kind, con::Event::Kind::KeyWait)
      << "the notice comes without any pause or blinking before the key";
}

TEST_F(ApuestaTest, EndOfInputIsRejectedOnceThenTheGameEnds) {
  // A line without Enter still counts as an answer; then input is over.
  for (const char* tecleado : {"", "x"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(tecleado)));
    con::HeadlessDevice& b = consola_nueva();
    punt = 700;
    b.type(tecleado);
    EXPECT_EQ(run([] { apuesta(); }), 0);
    EXPECT_EQ(b.exit_status(), 0);
    EXPECT_EQ(punt, 700);
    const auto delays = events_of(b, con::Event::Kind::Delay);
    const std::size_t rechazos = std::string(tecleado).empty() ? 6 : 12;
    ASSERT_GT(delays.size(), rechazos);
    for (std::size_t i = 0; i < rechazos; ++i)
      EXPECT_EQ(row_text(*delays[i]->screen, 21, 57, 73),
                i % 2 == 0 ? "APUESTA NO VALIDA" : std::string(17, ' '));
    // With input over, the final score screen waits for no key and leaves no snapshot; what
    // comes next shows it ran: the green table cleared to black before the credits.
    EXPECT_EQ(bg(*delays[rechazos]->screen, 1, 1), 0);
    EXPECT_EQ(bg(*delays[rechazos]->screen, 1, 40), 0);
  }
}

namespace {

struct Liquidacion {
  const char* nombre;
  void (*gana)();
  Puntos punt_antes;
  std::int16_t apu;
  Puntos punt_despues;
  std::vector<int> tonos;
  int x, y;
  std::string cartel;
};

const Liquidacion kLiquidaciones[] = {
    {"PC wins", ganaPC, 1000, 200, 800, {1800, 1600, 1400, 1200, 1000}, 30, 31,
     "-> LA PC GANA!!!"},
    {"player wins", ganaJ1, 1000, 500, 1500, {1000, 1200, 1400, 1600, 1800}, 30, 16,
     "-> TU GANAS!!!"},
    {"a bet equal to all the points lost", ganaPC, 500, 500, 0,
     {1800, 1600, 1400, 1200, 1000}, 30, 31, "-> LA PC GANA!!!"},
    {"past 16 bits", ganaJ1, 32700, 500, 33200, {1000, 1200, 1400, 1600, 1800}, 30, 16,
     "-> TU GANAS!!!"},
};

}  // namespace

TEST_F(ApuestaTest, SettlementMovesPointsPlaysTheFanfareAndBlinksTheBanner) {
  for (const Liquidacion& l : kLiquidaciones) {
    SCOPED_TRACE(l.nombre);
    con::HeadlessDevice& b = consola_nueva();
    // The banner's cells painted yellow on blue; the current colour something else.
    con::textbackground(1);
    con::textcolor(14);
    con::gotoxy(l.x, l.y);
    con::cprintf("%s", std::string(20, '#'));
    con::textbackground(2);
    con::textcolor(0);
    punt = l.punt_antes;
    apu = l.apu;

    l.gana();

    EXPECT_EQ(punt, l.punt_despues);
    EXPECT_EQ(apu, l.apu);
    // The fanfare: five 100 ms tones, then silence.
    std::vector<int> tonos;
    std::vector<std::int64_t> tiempos;
    for (const auto& e : b.timeline()) {
      if (e.kind == con::Event::Kind::Tone) tonos.push_back(e.value), tiempos.push_back(e.at_ms);
    }
    EXPECT_EQ(tonos, l.tonos);
    EXPECT_EQ(tiempos, (std::vector<std::int64_t>{0, 100, 200, 300, 400}));
    const auto silencios = events_of(b, con::Event::Kind::Silence);
    ASSERT_EQ(silencios.size(), 1u);
    EXPECT_EQ(silencios[0]->at_ms, 500);

    // The banner: 15 frames of 200 ms after the fanfare, banner and blanks alternating in
    // groups of five, so it stays 400 ms where two groups meet.
    const auto delays = events_of(b, con::Event::Kind::Delay);
    ASSERT_EQ(delays.size(), 20u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(delays[i]->value, 100);
    const std::string blancos(16, ' ');
    for (std::size_t k = 0; k < 15; ++k) {
      SCOPED_TRACE("frame " + std::to_string(k));
      const auto* d = delays[5 + k];
      EXPECT_EQ(d->value, 200);
      EXPECT_EQ(d->at_ms, static_cast<std::int64_t>(500 + 200 * k));
      if ((k % 5) % 2 == 0)
        EXPECT_EQ(row_text(*d->screen, l.y, l.x, l.x + static_cast<int>(l.cartel.size()) - 1), l.cartel);
      else
        EXPECT_EQ(row_text(*d->screen, l.y, l.x, l.x + 15), blancos) << "16 blanks";
      EXPECT_EQ(row_text(*d->screen, l.y, l.x + 16, l.x + 19), "####");
    }
    EXPECT_EQ(b.now_ms(), 3500);
    EXPECT_EQ(row_text(screen(), l.y, l.x, l.x + 15), l.cartel + std::string(16 - l.cartel.size(), ' '))
        << "left on the screen";
    for (int x = l.x; x < l.x + 16; ++x) {
      EXPECT_EQ(fg(screen(), x, l.y), 14) << "plain output keeps the cell's colours";
      EXPECT_EQ(bg(screen(), x, l.y), 1);
    }
  }
}

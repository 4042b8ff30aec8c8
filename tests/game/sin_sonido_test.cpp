// SPDX-License-Identifier: MIT
// Sound off changes only what reaches the speaker: a whole game keeps every delay, key read
// and screen at the same moment of its timeline, and a tone cut off by the switch sounds
// again when it is turned back on. At second 0 the player gets 13 and the PC 7; a stand lets
// the PC draw to 18 and win, with its fanfare.
#include <gtest/gtest.h>

#include <vector>

#include "game/juego.h"
#include "support/console_fixture.h"
#include "support/device_in_front.h"

namespace {

using Kind = con::Event::Kind;

class SinSonidoTest : public ConsoleTest {
 protected:
  void preparar(con::HeadlessDevice& b) override { b.set_calendar_second(0); }
};

// The timeline without the speaker's events: when the game waited, for what, and how long.
std::vector<con::Event> sin_altavoz(const con::HeadlessDevice& b) {
  std::vector<con::Event> out;
  for (const auto& e : b.timeline())
    if (e.kind != Kind::Tone && e.kind != Kind::Silence) out.push_back(e);
  return out;
}

TEST_F(SinSonidoTest, AWholeGameKeepsItsTimelineWithoutSound) {
  const char* teclas = "k1\n1\n2\n1\n1\n2\n2\nxy";  // two hands lost, each with the fanfare
  device.type(teclas);
  ASSERT_EQ(run([] { juego(); }), 0);
  con::HeadlessDevice& callado = consola_nueva();
  con::set_sound_off(true);
  callado.type(teclas);
  ASSERT_EQ(run([] { juego(); }), 0);

  ASSERT_EQ(testing_support::events_of(device, Kind::Tone).size(), 10u);
  EXPECT_TRUE(testing_support::events_of(callado, Kind::Tone).empty());
  EXPECT_TRUE(testing_support::events_of(callado, Kind::Silence).empty());
  const auto con_sonido = sin_altavoz(device);
  const auto sin_sonido = sin_altavoz(callado);
  ASSERT_EQ(con_sonido.size(), sin_sonido.size());
  for (std::size_t i = 0; i < con_sonido.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(con_sonido[i].kind, sin_sonido[i].kind);
    EXPECT_EQ(con_sonido[i].at_ms, sin_sonido[i].at_ms);
    EXPECT_EQ(con_sonido[i].value, sin_sonido[i].value);
  }
  EXPECT_EQ(device.now_ms(), callado.now_ms());
}

TEST_F(SinSonidoTest, TheSwitchCutsAToneAndBringsItBack) {
  con::sound(1000);
  con::delay(40);
  con::set_sound_off(true);
  con::set_sound_off(true);  // once is enough
  con::delay(30);
  con::sound(1200);  // not heard, but it is the tone of now
  con::set_sound_off(false);
  con::delay(30);
  con::nosound();
  con::set_sound_off(true);
  con::set_sound_off(false);  // silence stays silence
  std::vector<std::pair<Kind, int>> altavoz;
  for (const auto& e : device.timeline())
    if (e.kind == Kind::Tone || e.kind == Kind::Silence) altavoz.emplace_back(e.kind, e.value);
  const std::vector<std::pair<Kind, int>> esperado = {
      {Kind::Tone, 1000}, {Kind::Silence, 0}, {Kind::Tone, 1200}, {Kind::Silence, 0}};
  EXPECT_EQ(altavoz, esperado);
  EXPECT_EQ(device.now_ms(), 100);
}

// A device whose own sound key is pressed during every delay: off, then on again.
class TeclaDeSonido : public testing_support::DeviceInFront {
 public:
  using DeviceInFront::DeviceInFront;
  void wait(const con::Wait& wait, con::Wake& wake) override {
    DeviceInFront::wait(wait, wake);
    if (wait.what == con::Awaiting::Time) wake.sound_toggled = true;
  }
  void sound_off(bool off) override { dicho.push_back(off); }
  std::vector<bool> dicho;  // what the device was told, in order
};

TEST_F(SinSonidoTest, TheDevicesKeyTurnsSoundOffAndOnAgain) {
  TeclaDeSonido tecla(device);
  con::attach(tecla);
  con::sound(1000);
  con::delay(100);   // off: the tone stops
  con::sound(1200);  // not heard
  con::delay(100);   // on again: the tone of now sounds
  con::nosound();
  std::vector<std::pair<Kind, int>> altavoz;
  for (const auto& e : device.timeline())
    if (e.kind == Kind::Tone || e.kind == Kind::Silence) altavoz.emplace_back(e.kind, e.value);
  const std::vector<std::pair<Kind, int>> esperado = {
      {Kind::Tone, 1000}, {Kind::Silence, 0}, {Kind::Tone, 1200}, {Kind::Silence, 0}};
  EXPECT_EQ(altavoz, esperado);
  EXPECT_EQ(tecla.dicho, (std::vector<bool>{true, false}));
  EXPECT_EQ(device.now_ms(), 200);
}

}  // namespace

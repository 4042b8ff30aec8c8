// SPDX-License-Identifier: MIT
// Whole games on the headless console with the game state, the deck and the end of the game
// checked at every point where the game blocks: the shared harness of the fuzzer, the soak test
// and the hostile-input table.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "deck/nodo.h"
#include "game/juego.h"
#include "mesa/estado.h"
#include "support/device_in_front.h"
#include "support/nodos_contados.h"

namespace checked {

constexpr std::int16_t kCartas = 52;
// A hand takes at most 24 cards: the twelve lowest of each side already pass 21.
constexpr std::int16_t kMaxRobadas = 24;

// Where the deck of the hand stands, which is also which question a line read answers.
enum class Fase {
  SinMazo,     // no deck: loading, start menu, final score, credits
  MazoNuevo,   // a fresh deck of 52 and no card dealt: the bet prompt
  EnMano,      // cards dealt: the hand menu, the PC's drawing, the settlement
  ManoCerrada  // settled and reset, the rest of the deck not yet released: play-again menu
};

inline const char* nombre(Fase f) {
  switch (f) {
    case Fase::SinMazo: return "no deck";
    case Fase::MazoNuevo: return "fresh deck";
    case Fase::EnMano: return "in a hand";
    case Fase::ManoCerrada: return "after a settled hand";
  }
  return "?";
}

// Stops a game that blocks on and on without reading a key: an input that never ends it.
struct Atascado {};

// A key press chosen while the game runs (the soak test answers each question as it comes).
using FuenteDeTeclas = std::function<con::Key(Fase, const con::Grid&, bool line_input)>;

// Everything wrong with the game state right now, as readable lines. Holds between card draws,
// which is every blocking point: nothing blocks while a card is being drawn.
inline std::vector<std::string> faltas_del_estado() {
  std::vector<std::string> out;
  auto v = [](auto n) { return std::to_string(n); };
  // Checked at every blocking point of long games: the texts are made only for a fault.
  if (nootra != 0 && nootra != 1) out.push_back("nootra is " + v(nootra));
  if (evitar != 0 && evitar != 1) out.push_back("evitar is " + v(evitar));
  if (contJ1 != 0 && contJ1 != 1) out.push_back("contJ1 is " + v(contJ1));
  if (contPC != 0 && contPC != 1) out.push_back("contPC is " + v(contPC));
  if (contJ1 == 1 && sumaJ1 > 21) out.push_back("an ace at 11 in a player's " + v(sumaJ1));
  if (contPC == 1 && sumaPC > 21) out.push_back("an ace at 11 in a PC's " + v(sumaPC));
  if (c != 4 * c5c + 3) out.push_back("c is " + v(c) + " with c5c " + v(c5c));
  if (c2 != 4 * c5c2 + 3) out.push_back("c2 is " + v(c2) + " with c5c2 " + v(c5c2));
  if (f != 12) out.push_back("f is " + v(f));
  if (f2 != 27) out.push_back("f2 is " + v(f2));
  if (c5c < 2 || c5c > 12) out.push_back("c5c is " + v(c5c));
  if (c5c2 < 2 || c5c2 > 12) out.push_back("c5c2 is " + v(c5c2));
  if (sumaJ1 < 0 || sumaJ1 > 31) out.push_back("sumaJ1 is " + v(sumaJ1));
  if (sumaPC < 0 || sumaPC > 31) out.push_back("sumaPC is " + v(sumaPC));
  if (punt < 0 || punt % 100 != 0) out.push_back("punt is " + v(punt));
  if (apu != 0 && apu != 100 && apu != 200 && apu != 500) out.push_back("apu is " + v(apu));
  // Before the deal, and from the reset of a settled hand on, the hand holds its start values.
  if (evitar == 0 && (nootra != 0 || sumaJ1 != 0 || contJ1 != 0 || sumaPC != 0 || contPC != 0 ||
                      c5c != 2 || c5c2 != 2))
    out.push_back("a hand not dealt yet holds nootra " + v(nootra) + ", sumaJ1 " + v(sumaJ1) +
                  ", contJ1 " + v(contJ1) + ", sumaPC " + v(sumaPC) + ", contPC " + v(contPC) +
                  ", c5c " + v(c5c) + ", c5c2 " + v(c5c2));
  return out;
}

class CheckedDevice;
// The game being checked now, for checks made away from its blocking points (the draws).
inline CheckedDevice*& en_curso() {
  static CheckedDevice* actual = nullptr;
  return actual;
}

// A headless device that checks the game at every delay, key read and exit, follows the deck
// from hand to hand, and stops a game that no longer reads its input.
class CheckedDevice final : public testing_support::DeviceInFront {
 public:
  struct Opciones {
    bool keep_timeline = true;  // false: the timeline is dropped as it goes (long games)
    // Blocking points in a row with no key read (or only the end of input) before the game
    // counts as stuck. The longest stretch the game has is the farewell, about 1,600.
    std::size_t limite_sin_teclas = 20000;
    bool asignacion_puede_fallar = false;  // nodos::fallar_tras is in use
    // The game ends where the credits begin, checked as at its exit: the credits and the
    // farewell change nothing of the game's state but take nine tenths of a game's blocking
    // points.
    bool fin_en_creditos = false;
  };

  explicit CheckedDevice(con::HeadlessDevice& inner) : CheckedDevice(inner, Opciones{}) {}
  CheckedDevice(con::HeadlessDevice& inner, Opciones o)
      : DeviceInFront(inner), inner_(inner), opciones_(o) {}

  // Where faults go; by default they are kept for faults().
  void on_fault(std::function<void(const std::string&)> f) { on_fault_ = std::move(f); }
  // Keys from `fuente` instead of the headless script.
  void fuente_de_teclas(FuenteDeTeclas fuente) { fuente_ = std::move(fuente); }
  // Sees the screen at every delay (with its length) and every key read (-1), as it goes.
  void observar(std::function<void(const con::Grid&, int pausa_ms)> o) {
    observador_ = std::move(o);
  }

  const std::vector<std::string>& faults() const { return faults_; }
  // A fault seen elsewhere during this game, reported as the device's own.
  void falla_externa(const std::string& what) {
    const std::string lugar = std::string("a draw after ") + donde_;
    const char* const donde = donde_;
    donde_ = lugar.c_str();
    falla(what);
    donde_ = donde;
  }
  std::size_t manos_cerradas() const { return manos_cerradas_; }

  // The end of juego() by returning, which it may do only with no points left.
  void al_volver() {
    revisar("the return from juego");
    if (punt != 0) falla("juego returned with " + std::to_string(punt) + " points");
    if (nodos::vivos() != 0)
      falla("juego returned with " + std::to_string(nodos::vivos()) + " card nodes alive");
  }

  void present(const con::Frame& frame) override {
    pantalla_ = &frame.grid;
    inner_.present(frame);
  }

  void wait(const con::Wait& wait, con::Wake& wake) override {
    if (wait.what == con::Awaiting::Time)
      pausa(wait, wake);
    else
      lectura(wait, wake);
  }

  [[noreturn]] void leave(int status) override {
    const con::Grid& screen = *pantalla_;
    if (status != 0) falla("exit status " + std::to_string(status));
    const auto vivos = nodos::vivos();
    if (opciones_.asignacion_puede_fallar && fallo_de_memoria(screen)) {
      // The deck being built when the free store ran out is left as it is, by design.
      donde_ = "the exit for want of memory";
      for (const auto& f : faltas_del_estado()) falla(f);
      if (evitar != 0 || vivos >= static_cast<std::size_t>(kCartas))
        falla("the free store ran out with " + std::to_string(vivos) + " card nodes alive");
      inner_.leave(status);
    }
    revisar("the exit");
    if (fase_ == Fase::EnMano) {
      // Quit from the hand menu: the hand is not settled and its deck is left as it is.
      if (punt != puntos_antes_) falla("a hand left unsettled moved the points");
    } else if (fase_ == Fase::ManoCerrada) {
      falla("the program ended without releasing the deck of the last hand");
    } else if (vivos != 0 && vivos != static_cast<std::size_t>(kCartas)) {
      falla("the program ended with " + std::to_string(vivos) + " card nodes alive");
    }
    inner_.leave(status);
  }

 private:
  // A key read: the key from the source, or the headless script.
  void lectura(const con::Wait& wait, con::Wake& wake) {
    const bool line_input = wait.what == con::Awaiting::Line;
    revisar(line_input ? "a line read" : "a key wait");
    if (observador_) observador_(*pantalla_, -1);
    if (fuente_) {
      const con::Key key = fuente_(fase_, *pantalla_, line_input);
      if (key.is_end()) {
        wake.ended = true;
      } else {
        wake.keys.push_back(key);
      }
    } else {
      inner_.wait(wait, wake);
    }
    if (wake.keys.empty()) {
      ++sin_teclas_;
    } else {
      sin_teclas_ = 0;
    }
    podar();
  }

  void pausa(const con::Wait& wait, con::Wake& wake) {
    revisar("a delay");
    const auto ms = std::max<std::int64_t>(0, (wait.until_ns - inner_.monotonic_ns()) / 1'000'000);
    if (observador_) observador_(*pantalla_, static_cast<int>(ms));
    if (opciones_.fin_en_creditos && creditos(*pantalla_)) leave(0);
    ++sin_teclas_;
    inner_.wait(wait, wake);
    podar();
  }

  // The credits' first screen: their heading over the first line that falls.
  static bool creditos(const con::Grid& g) {
    return texto_en(g, 21, 12, "E S T R U C T U R A S") && texto_en(g, 34, 18, "P R O Y E C T O");
  }
  static bool texto_en(const con::Grid& g, int x, int y, std::string_view texto) {
    for (std::size_t i = 0; i < texto.size(); ++i)
      if (g.at(x + static_cast<int>(i), y).ch != static_cast<unsigned char>(texto[i])) return false;
    return true;
  }
  static bool fallo_de_memoria(const con::Grid& g) {
    static const std::string kMensaje = "Fallo en la asignacion de memoria";
    for (std::size_t i = 0; i < kMensaje.size(); ++i)
      if (g.at(5 + static_cast<int>(i), 15).ch != static_cast<unsigned char>(kMensaje[i]))
        return false;
    return true;
  }

  void falla(const std::string& what) {
    std::string line = what + " (" + donde_ + ", " + nombre(fase_) + ", blocking point " +
                       std::to_string(esperas_) + ")";
    if (on_fault_) {
      on_fault_(line);
    } else if (faults_.size() < 50) {
      faults_.push_back(std::move(line));
    }
  }

  void podar() {
    if (!opciones_.keep_timeline) inner_.clear_timeline();
  }

  // The state, the deck and the points at one blocking point.
  void revisar(const char* donde) {
    donde_ = donde;
    ++esperas_;
    if (sin_teclas_ > opciones_.limite_sin_teclas) {
      falla("the game went on for " + std::to_string(sin_teclas_) +
            " blocking points without reading a key: it does not end");
      throw Atascado{};
    }
    for (const auto& f : faltas_del_estado()) falla(f);

    const auto vivos = static_cast<long>(nodos::vivos());
    if (evitar == 1) {
      const long robadas = c5c + c5c2;
      if (fase_ != Fase::MazoNuevo && fase_ != Fase::EnMano)
        falla(std::string("cards dealt with no fresh deck before them"));
      if (vivos != kCartas - robadas)
        falla(std::to_string(vivos) + " card nodes alive with " + std::to_string(robadas) +
              " cards drawn: the deck list and the count disagree, or a drawn card leaked");
      // The points move once in a hand, by the bet, at its settlement.
      if (punt != puntos_antes_ && punt != puntos_antes_ + apu && punt != puntos_antes_ - apu)
        falla("the points moved by other than the bet");
      if (fase_ == Fase::EnMano && puntos_mano_ != puntos_antes_ && punt != puntos_mano_)
        falla("a hand settled twice");
      puntos_mano_ = punt;
      robadas_ = robadas;
      fase_ = Fase::EnMano;
    } else {
      if (fase_ == Fase::EnMano) cerrar_mano();
      if (fase_ == Fase::ManoCerrada && vivos == kCartas - robadas_) {
        if (punt != puntos_antes_ + apu && punt != puntos_antes_ - apu)
          falla("the points moved after the settlement");
      } else if (vivos == kCartas) {
        if (fase_ == Fase::MazoNuevo && punt != puntos_antes_)
          falla("the points moved before the deal");
        puntos_antes_ = punt;
        puntos_mano_ = punt;
        fase_ = Fase::MazoNuevo;
      } else if (vivos == 0) {
        if (fase_ == Fase::MazoNuevo) falla("a fresh deck was released before its hand was played");
        fase_ = Fase::SinMazo;
      } else {
        falla(std::to_string(vivos) + " card nodes alive" +
              (fase_ == Fase::ManoCerrada
                   ? " after a settled hand that drew " + std::to_string(robadas_) + " cards"
                   : std::string(" with no hand going on")));
      }
    }
  }

  // The hand was settled and reset since the last blocking point: once, by the bet.
  void cerrar_mano() {
    const Puntos delta = punt - puntos_antes_;
    if (delta != apu && delta != -apu)
      falla("a settled hand moved the points by " + std::to_string(delta) + " with a bet of " +
            std::to_string(apu));
    if (apu > puntos_antes_) falla("a bet above the points was taken");
    ++manos_cerradas_;
    fase_ = Fase::ManoCerrada;
  }

  con::HeadlessDevice& inner_;
  const con::Grid* pantalla_ = nullptr;  // the screen on show
  Opciones opciones_;
  std::function<void(const std::string&)> on_fault_;
  FuenteDeTeclas fuente_;
  std::function<void(const con::Grid&, int)> observador_;
  std::vector<std::string> faults_;
  const char* donde_ = "start";  // a literal: set at every blocking point
  Fase fase_ = Fase::SinMazo;
  std::size_t esperas_ = 0;
  std::size_t sin_teclas_ = 0;
  std::size_t manos_cerradas_ = 0;
  long robadas_ = 0;
  Puntos puntos_antes_ = 1000;  // at the fresh deck of this hand
  Puntos puntos_mano_ = 1000;   // at the last blocking point
};

// How one game ended.
struct Final {
  std::optional<int> status;  // the exit status, or nothing when juego returned
  bool atascado = false;      // stopped: it no longer read its input
};

// One whole game from a fresh state on `device`; afterwards the nodes of a hand that ended
// the program are released, so the next game starts clean.
inline Final jugar(CheckedDevice& device) {
  reiniciojuego();
  con::attach(device);
  en_curso() = &device;
  Final fin;
  try {
    juego();
    device.al_volver();
  } catch (const con::ExitCalled& e) {
    fin.status = e.status;
  } catch (const Atascado&) {
    fin.atascado = true;
  }
  en_curso() = nullptr;
  con::detach();
  nodos::liberar_huerfanos();
  return fin;
}

}  // namespace checked

// SPDX-License-Identifier: MIT
// Plays whole games from arbitrary bytes and stops at the first broken rule: the first three
// bytes choose the calendar clock and an allocation failure, the rest are the keys, and then
// input ends, after which the game must end by itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/checked_game.h"

namespace {

// 0xFF 0xFF types the byte 0xFF; 0xFF followed by anything else is an arrow or function key,
// which the terminal hands over as one press.
constexpr std::uint8_t kEspecial = 0xFF;

[[noreturn]] void romper(const std::string& falta) {
  std::fprintf(stderr,
               "\nBROKEN: %s\n  state: nootra %d evitar %d punt %lld apu %d c %d f %d c2 %d f2 %d "
               "c5c %d c5c2 %d sumaJ1 %d contJ1 %d sumaPC %d contPC %d, %zu card nodes alive\n",
               falta.c_str(), nootra, evitar, static_cast<long long>(punt), apu, c, f, c2, f2,
               c5c, c5c2, sumaJ1, contJ1, sumaPC, contPC, nodos::vivos());
  std::abort();
}

// One input in kCreditosCada plays the credits and the farewell to the end; the others end
// where the credits begin (the corpus replay plays them all through).
constexpr std::uint32_t kCreditosCada = 64;

std::uint32_t huella(const std::uint8_t* data, std::size_t size) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (std::size_t k = 0; k < size; ++k) h = (h ^ data[k]) * 16777619u;
  return h;
}

}  // namespace

bool juego_fuzzer_creditos_siempre = false;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  con::HeadlessDevice headless;
  headless.keep_snapshots(false);
  headless.listen(false);

  std::size_t i = 0;
  int fallar_tras = -1;
  if (size >= 3) {
    headless.set_calendar_second(data[0] | (data[1] << 8), (data[2] & 1) != 0);
    // Up to six hands' worth of card nodes before the allocation fails.
    if ((data[2] & 2) != 0) fallar_tras = (data[2] >> 2) * 5;
    i = 3;
  }
  std::string teclas;
  auto volcar = [&] {
    headless.type(teclas);
    teclas.clear();
  };
  for (; i < size; ++i) {
    if (data[i] != kEspecial) {
      teclas += static_cast<char>(data[i]);
    } else if (i + 1 < size && data[i + 1] == kEspecial) {
      teclas += static_cast<char>(kEspecial);
      ++i;
    } else {
      volcar();
      headless.press_special();
    }
  }
  volcar();

  checked::CheckedDevice::Opciones opciones;
  opciones.keep_timeline = false;
  opciones.asignacion_puede_fallar = fallar_tras >= 0;
  opciones.fin_en_creditos = !juego_fuzzer_creditos_siempre && huella(data, size) % kCreditosCada != 0;
  checked::CheckedDevice device(headless, opciones);
  device.on_fault(romper);

  nodos::fallar_tras(fallar_tras);
  const checked::Final fin = checked::jugar(device);
  nodos::fallar_tras(-1);
  if (fin.status && *fin.status != 0) romper("exit status " + std::to_string(*fin.status));
  if (nodos::vivos() != 0) romper("card nodes left after the game");
  return 0;
}

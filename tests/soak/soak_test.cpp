// SPDX-License-Identifier: MIT
// A hundred thousand hands on the headless console, each question answered as it comes: the
// game state holds at every blocking point, no card node outlives its hand, and the heap and
// the resident memory stay flat from the first thousand hands to the last.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "fuzz/checked_game.h"

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#ifdef SOAK_ASAN
// The sanitizer's own count of the bytes allocated and not yet freed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr std::size_t kManos = 100000;
constexpr std::size_t kCalentamiento = 1000;  // hands before the memory baseline is taken
constexpr std::size_t kCadaMuestra = 1000;

std::size_t heap_en_uso() {
#ifdef SOAK_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

std::size_t residente() {
  long size = 0;
  long resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<std::size_t>(resident) * 4096;
}

// Answers the game as a steady, slightly careless player: mostly small bets, a card below 17,
// now and then an answer no menu takes, and once in a long while the quit option.
class Jugador {
 public:
  explicit Jugador(const checked::CheckedDevice& device, std::size_t manos_previas)
      : device_(device), previas_(manos_previas) {}

  con::Key tecla(checked::Fase fase, bool line_input) {
    if (!line_input) return con::Key::character('k');
    if (pendiente_.empty()) pendiente_ = respuesta(fase) + '\r';
    const auto ch = static_cast<std::uint8_t>(pendiente_.front());
    pendiente_.erase(pendiente_.begin());
    return con::Key::character(ch);
  }

  bool quiere_parar = false;  // answer "YA NO" at the next play-again menu
  std::vector<std::size_t> heap;   // heap in use at every thousandth hand's bet
  std::vector<std::size_t> rss;    // resident memory at the same points

 private:
  std::string respuesta(checked::Fase fase) {
    const int dado = static_cast<int>(azar_() % 1000);
    switch (fase) {
      case checked::Fase::SinMazo:
        return dado < 20 ? "x" : "1";
      case checked::Fase::MazoNuevo: {
        const std::size_t mano = previas_ + device_.manos_cerradas();
        if (mano % kCadaMuestra == 0 && mano != ultima_muestra_) {
          ultima_muestra_ = mano;
          heap.push_back(heap_en_uso());
          rss.push_back(residente());
        }
        if (dado < 10) return "";
        if (dado < 20) return "9";
        if (dado < 80) return "3";
        if (dado < 200) return "2";
        return "1";
      }
      case checked::Fase::EnMano:
        if (dado < 1) return "3";
        if (dado < 15) return "x";
        return sumaJ1 < 17 ? "1" : "2";
      case checked::Fase::ManoCerrada:
        if (quiere_parar) return "2";
        return dado < 2 ? "0" : "1";
    }
    return "";
  }

  const checked::CheckedDevice& device_;
  std::size_t previas_;
  std::mt19937 azar_{20040527};
  std::string pendiente_;
  std::size_t ultima_muestra_ = 0;
};

}  // namespace

TEST(SoakTest, AHundredThousandHandsKeepStateAndMemoryFlat) {
  std::size_t manos = 0;
  std::size_t partidas = 0;
  std::vector<std::size_t> heap;
  std::vector<std::size_t> rss;
  std::vector<std::string> faltas;
  std::mt19937 relojes{1};

  while (manos < kManos && faltas.empty()) {
    con::HeadlessDevice headless;
    headless.keep_snapshots(false);
    headless.set_calendar_second(relojes() % 65536, true);
    checked::CheckedDevice::Opciones opciones;
    opciones.keep_timeline = false;
    checked::CheckedDevice device(headless, opciones);
    Jugador jugador(device, manos);
    device.fuente_de_teclas([&](checked::Fase fase, const con::Grid&, bool line_input) {
      jugador.quiere_parar = manos + device.manos_cerradas() >= kManos;
      return jugador.tecla(fase, line_input);
    });

    const checked::Final fin = checked::jugar(device);
    ++partidas;
    manos += device.manos_cerradas();
    heap.insert(heap.end(), jugador.heap.begin(), jugador.heap.end());
    rss.insert(rss.end(), jugador.rss.begin(), jugador.rss.end());
    faltas = device.faults();
    if (fin.atascado) faltas.push_back("a game stopped reading its input");
    if (fin.status && *fin.status != 0)
      faltas.push_back("exit status " + std::to_string(*fin.status));
    ASSERT_EQ(nodos::vivos(), 0u);
  }

  for (const auto& f : faltas) ADD_FAILURE() << "game " << partidas << ": " << f;
  EXPECT_GE(manos, kManos);
  std::printf("soak: %zu hands settled in %zu games\n", manos, partidas);

  // The first samples are the warm-up: the allocator and the node table reach their size.
  const std::size_t desde = kCalentamiento / kCadaMuestra - 1;
  ASSERT_GT(heap.size(), desde + 10);
  const std::size_t base = heap[desde];
  const auto [heap_min, heap_max] = std::minmax_element(heap.begin() + desde, heap.end());
  std::printf("soak: heap in use at the bets %zu to %zu bytes, baseline %zu\n", *heap_min,
              *heap_max, base);
  EXPECT_LE(*heap_max, base + 64 * 1024) << "the heap grows with the hands played";
#ifndef SOAK_ASAN
  // Resident memory is coarse (pages, the allocator's own caching): only a real leak moves it
  // by megabytes. Under AddressSanitizer the quarantine grows it anyway.
  const std::size_t rss_max = *std::max_element(rss.begin() + desde, rss.end());
  std::printf("soak: resident %zu KiB after the warm-up, at most %zu KiB\n", rss[desde] / 1024,
              rss_max / 1024);
  EXPECT_LE(rss_max, rss[desde] + 4 * 1024 * 1024) << "resident memory grows with the hands";
#endif
}

// SPDX-License-Identifier: MIT
// Every draw from the deck checked on its way, in the fuzzer and the soak test (linked with
// -Wl,--wrap for retirar): the count the caller holds is the length of the list, the list is
// the building order with cards missing, and the drawn card comes out unlinked.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/checked_game.h"

extern "C" NODO* __real__Z7retirarRP4NODORs(NODO*& ls, std::int16_t& valrand);

namespace {

// Position of a card in a fresh deck, 0 to 51.
int posicion(const NODO* n) { return (n->fig - 3) * 13 + (n->val - 1); }

std::string revisar(const NODO* ls, std::int16_t valrand) {
  int largo = 0;
  int anterior = -1;
  for (const NODO* n = ls; n != nullptr; n = n->sig) {
    if (++largo > checked::kCartas) return "the deck list does not end";
    if (n->val < 1 || n->val > 13 || n->fig < 3 || n->fig > 6)
      return "a card (" + std::to_string(n->val) + ", " + std::to_string(n->fig) + ") in the deck";
    if (posicion(n) <= anterior) return "the deck list is out of its building order";
    anterior = posicion(n);
  }
  if (largo != valrand)
    return "the deck list holds " + std::to_string(largo) + " cards and its count says " +
           std::to_string(valrand);
  return {};
}

void falla(const std::string& what) {
  if (checked::CheckedDevice* b = checked::en_curso()) {
    b->falla_externa(what);
  } else {
    std::fprintf(stderr, "BROKEN: %s\n", what.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" NODO* __wrap__Z7retirarRP4NODORs(NODO*& ls, std::int16_t& valrand) {
  if (const std::string f = revisar(ls, valrand); !f.empty()) falla(f + ", before a draw");
  if (valrand < 1 || ls == nullptr) {
    // The draw itself would divide by zero or walk off the list: stop here with the reason.
    std::fprintf(stderr, "BROKEN: a draw from an empty deck (count %d)\n", valrand);
    std::abort();
  }
  NODO* carta = __real__Z7retirarRP4NODORs(ls, valrand);
  if (carta == nullptr || carta->sig != nullptr) falla("the drawn card is still linked");
  if (const std::string f = revisar(ls, valrand); !f.empty()) falla(f + ", after a draw");
  return carta;
}

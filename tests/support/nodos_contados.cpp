// SPDX-License-Identifier: MIT
// Card nodes for the tests, the fuzzer and the soak: every node alive is kept in a set, so a
// test can tell none leaked and clean up a game that ended mid-hand, and an allocation can be
// made to fail. Linked instead of src/deck/nodos.cpp.
#include "support/nodos_contados.h"

#include <new>
#include <unordered_set>

#include "deck/nodo.h"

namespace {

std::unordered_set<void*>& vivos_set() {
  static std::unordered_set<void*> set;
  return set;
}
int asignaciones_hasta_fallo = -1;

}  // namespace

void* NODO::operator new(std::size_t size) noexcept {
  if (asignaciones_hasta_fallo == 0) return nullptr;
  if (asignaciones_hasta_fallo > 0) --asignaciones_hasta_fallo;
  void* node = ::operator new(size, std::nothrow);
  if (node == nullptr) return nullptr;
  try {
    vivos_set().insert(node);
  } catch (...) {
    ::operator delete(node);
    return nullptr;
  }
  return node;
}

void NODO::operator delete(void* node) noexcept {
  if (node == nullptr) return;
  vivos_set().erase(node);
  ::operator delete(node);
}

namespace nodos {

std::size_t vivos() { return vivos_set().size(); }

void liberar_huerfanos() {
  auto& set = vivos_set();
  while (!set.empty()) {
    void* node = *set.begin();
    set.erase(set.begin());
    ::operator delete(node);
  }
}

void fallar_tras(int n) { asignaciones_hasta_fallo = n < 0 ? -1 : n; }

}  // namespace nodos

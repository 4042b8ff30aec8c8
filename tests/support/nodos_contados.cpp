// SPDX-License-Identifier: MIT
// Card nodes for the tests, the fuzzer and the soak: every node alive is kept on a list, so a
// test can tell none leaked and clean up a game that ended mid-hand, and an allocation can be
// made to fail. Linked instead of src/deck/nodos.cpp.
#include "support/nodos_contados.h"

#include <cstddef>
#include <new>

#include "deck/nodo.h"

namespace {

// Each node is allocated behind a link of the list of nodes alive, in the same block: no
// allocation of its own for the bookkeeping (the fuzzer deals hundreds of thousands of cards
// a minute), and the sanitizer still sees each node's block freed and overrun on its own.
struct alignas(std::max_align_t) Enlace {
  Enlace* anterior;
  Enlace* siguiente;
};

Enlace vivos_lista{&vivos_lista, &vivos_lista};  // the list's own link: empty, it points at itself
std::size_t vivos_cuenta = 0;
int asignaciones_hasta_fallo = -1;

void* nodo_de(Enlace* e) { return e + 1; }
Enlace* enlace_de(void* node) { return static_cast<Enlace*>(node) - 1; }

void soltar(Enlace* e) {
  e->anterior->siguiente = e->siguiente;
  e->siguiente->anterior = e->anterior;
  --vivos_cuenta;
  ::operator delete(e);
}

}  // namespace

void* NODO::operator new(std::size_t size) noexcept {
  if (asignaciones_hasta_fallo == 0) return nullptr;
  if (asignaciones_hasta_fallo > 0) --asignaciones_hasta_fallo;
  auto* e = static_cast<Enlace*>(::operator new(sizeof(Enlace) + size, std::nothrow));
  if (e == nullptr) return nullptr;
  e->anterior = vivos_lista.anterior;
  e->siguiente = &vivos_lista;
  vivos_lista.anterior->siguiente = e;
  vivos_lista.anterior = e;
  ++vivos_cuenta;
  return nodo_de(e);
}

void NODO::operator delete(void* node) noexcept {
  if (node != nullptr) soltar(enlace_de(node));
}

namespace nodos {

std::size_t vivos() { return vivos_cuenta; }

void liberar_huerfanos() {
  while (vivos_lista.siguiente != &vivos_lista) soltar(vivos_lista.siguiente);
}

void fallar_tras(int n) { asignaciones_hasta_fallo = n < 0 ? -1 : n; }

}  // namespace nodos

// SPDX-License-Identifier: MIT
// Where the page's card nodes come from: the free store, without throwing, each node behind
// a link into a ring of those alive, so that what a game left behind can be released.
#include "deck/nodos_rastreados.h"

#include <cstddef>
#include <new>

#include "deck/nodo.h"

namespace {

struct alignas(std::max_align_t) Enlace {
  Enlace* ant;
  Enlace* sig;
};
Enlace anillo{&anillo, &anillo};
std::size_t cuantos = 0;

}  // namespace

void* NODO::operator new(std::size_t size) noexcept {
  void* bloque = ::operator new(sizeof(Enlace) + size, std::nothrow);
  if (bloque == nullptr) return nullptr;
  auto* e = static_cast<Enlace*>(bloque);
  e->ant = &anillo;
  e->sig = anillo.sig;
  anillo.sig->ant = e;
  anillo.sig = e;
  ++cuantos;
  return e + 1;
}

void NODO::operator delete(void* node) noexcept {
  if (node == nullptr) return;
  Enlace* e = static_cast<Enlace*>(node) - 1;
  e->ant->sig = e->sig;
  e->sig->ant = e->ant;
  --cuantos;
  ::operator delete(e);
}

namespace nodos {

std::size_t vivos() { return cuantos; }

void liberar_huerfanos() {
  while (anillo.sig != &anillo) {
    Enlace* e = anillo.sig;
    anillo.sig = e->sig;
    --cuantos;
    ::operator delete(e);
  }
  anillo.ant = &anillo;
}

}  // namespace nodos

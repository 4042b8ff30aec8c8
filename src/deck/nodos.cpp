// SPDX-License-Identifier: MIT
// Where card nodes come from: the free store, without throwing, so that crea sees a failure.
#include <new>

#include "deck/nodo.h"

void* NODO::operator new(std::size_t size) noexcept { return ::operator new(size, std::nothrow); }

void NODO::operator delete(void* node) noexcept { ::operator delete(node); }

// SPDX-License-Identifier: MIT
// Preloaded into the game: every allocation that may fail fails, the card nodes among them.
#include <cstddef>
#include <new>

void* operator new(std::size_t, const std::nothrow_t&) noexcept { return nullptr; }
void* operator new[](std::size_t, const std::nothrow_t&) noexcept { return nullptr; }

// SPDX-License-Identifier: MIT
// A function of a shared library loaded at run time, for a library the game may find or not.
#pragma once

namespace con::native {

// `symbol` of `library` (loaded now, and kept loaded); nullptr when either is missing.
void* library_symbol(const char* library, const char* symbol) noexcept;

}  // namespace con::native

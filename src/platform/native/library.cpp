// SPDX-License-Identifier: MIT
// dlopen and dlsym.
#include "platform/native/library.h"

#include <dlfcn.h>

namespace con::native {

void* library_symbol(const char* library, const char* symbol) noexcept {
  void* loaded = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
  return loaded == nullptr ? nullptr : ::dlsym(loaded, symbol);
}

}  // namespace con::native

// SPDX-License-Identifier: MIT
// The terminal renderer against libvterm from arbitrary bytes: the first byte chooses the
// kind of terminal, the rest the grids, the resizes and the notice (vterm/grid_script.h).
// The first cell that differs aborts with the frame, the cell, the grid's and the emulator's.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "vterm/grid_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vt::Choices in(data, size);
  const auto& kinds = vt::terminal_kinds();
  const vt::Kind& kind = kinds[static_cast<std::size_t>(in.below(static_cast<int>(kinds.size())))];
  const vt::ScriptResult r = vt::check_script(kind, in, 400);
  if (!r.ok) {
    std::fprintf(stderr, "\nBROKEN: %s\n", r.failure.c_str());
    std::abort();
  }
  return 0;
}

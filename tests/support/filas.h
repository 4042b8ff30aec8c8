// SPDX-License-Identifier: MIT
// Whole 80-column rows of the double-line frame, to compare screens with row by row.
#pragma once

#include <cstddef>
#include <string>

namespace testing_support {

// An 80-column row: `izq`, 78 x `relleno`, `der`.
inline std::string fila(char izq, char relleno, char der) {
  return std::string(1, izq) + std::string(78, relleno) + der;
}

// A side row of the frame: its two edges and blanks between.
inline const std::string kLado = fila('\xBA', ' ', '\xBA');

// `base` with `texto` written over it from column `x`.
inline std::string sobre(std::string base, int x, const std::string& texto) {
  base.replace(static_cast<std::size_t>(x - 1), texto.size(), texto);
  return base;
}

}  // namespace testing_support

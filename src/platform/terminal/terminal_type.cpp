// SPDX-License-Identifier: MIT
// The terminal type check, from the terminal's description alone.
#include "platform/terminal/terminal_type.h"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace con::term {

bool usable_terminal_type(const char* term, std::string& error) {
  if (term == nullptr || *term == '\0') {
    error = kTermUnset;
    return false;
  }
  int status = 0;
  // An invalid descriptor: the description is read, the terminal is neither asked nor set.
  if (::setupterm(term, -1, &status) != OK) {
    // 1: a hard-copy terminal; otherwise unknown (or "unknown", the generic type).
    error = status == 1 ? std::string("el terminal ") + term + " no puede mover el cursor por la pantalla"
                        : missing_description(term);
    return false;
  }
  const char* cup = ::tigetstr(const_cast<char*>("cup"));
  const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1) &&
                           ::tigetflag(const_cast<char*>("hc")) <= 0 &&
                           ::tigetflag(const_cast<char*>("gn")) <= 0;
  ::del_curterm(cur_term);
  cur_term = nullptr;
  if (!addressable) {
    error = std::string("el terminal ") + term + " no puede mover el cursor por la pantalla";
    return false;
  }
  return true;
}

std::string missing_description(const char* term) {
  // Curses says only that it found no entry; what it tried last tells nothing (the errno of
  // one of several paths). A file that cannot be opened now could not be read then either.
  const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (probe < 0)
    return std::string("no se puede leer la descripcion del terminal ") + term + " (terminfo): " +
           std::strerror(errno);
  ::close(probe);
  return std::string("tipo de terminal desconocido: ") + term;
}

}  // namespace con::term

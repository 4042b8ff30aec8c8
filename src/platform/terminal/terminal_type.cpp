// SPDX-License-Identifier: MIT
// The terminal type check, from the terminal's description alone.
#include "platform/terminal/terminal_type.h"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/escaped.h"

namespace con::term {

namespace {

struct Description {
  bool known = false;
  bool on_paper = false;  // a hard-copy terminal
  bool generic = false;  // terminfo's gn: a generic type, "unknown" and the like
  bool addressable = false;  // can put the cursor anywhere
};

Description describe(const char* term) {
  Description d;
  int status = 0;
  // An invalid descriptor: the description is read, the terminal is neither asked nor set.
  if (::setupterm(term, -1, &status) != OK) {
    d.on_paper = d.known = status == 1;  // 1: a hard-copy terminal; otherwise unknown
    return d;
  }
  const char* cup = ::tigetstr(const_cast<char*>("cup"));
  d.known = true;
  d.on_paper = ::tigetflag(const_cast<char*>("hc")) > 0;
  d.generic = ::tigetflag(const_cast<char*>("gn")) > 0;
  d.addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1) && !d.on_paper && !d.generic;
  ::del_curterm(cur_term);
  cur_term = nullptr;
  return d;
}

}  // namespace

bool usable_terminal_type(const char* term, std::string& error) {
  if (term == nullptr || *term == '\0') {
    error = kTermUnset;
    return false;
  }
  const Description d = describe(term);
  // "unknown", the generic type, is one that cannot address the cursor.
  if (!d.known) {
    error = missing_description(term);
    return false;
  }
  if (!d.addressable) {
    error = "el terminal " + escaped(term) + " no puede mover el cursor por la pantalla";
    return false;
  }
  return true;
}

bool shows_lines_only(const char* term) {
  if (term == nullptr || *term == '\0') return false;
  const Description d = describe(term);
  return d.known && !d.generic && !d.addressable;
}

std::string missing_description(const char* term) {
  // Curses says only that it found no entry; what it tried last tells nothing (the errno of
  // one of several paths). A file that cannot be opened now could not be read then either.
  const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (probe < 0)
    return "no se puede leer la descripcion del terminal " + escaped(term) + " (terminfo): " +
           std::strerror(errno);
  ::close(probe);
  return "tipo de terminal desconocido: " + escaped(term);
}

}  // namespace con::term

// SPDX-License-Identifier: MIT
// setlocale and the locale's code set.
#include "platform/native/locale.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace con::native {

bool use_user_locale() {
  std::setlocale(LC_ALL, "");
  return codeset_is("UTF-8");
}

bool codeset_is(const char* name) { return std::strcmp(nl_langinfo(CODESET), name) == 0; }

bool use_utf8_characters() {
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) return false;
  return codeset_is("UTF-8");
}

}  // namespace con::native

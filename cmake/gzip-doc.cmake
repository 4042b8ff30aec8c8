# SPDX-License-Identifier: MIT
# Compresses one documentation file with gzip -9n (IN to OUT); with VERSION and DATE, the
# version and the date in a manual page's header (.TH NAME 6 "DATE" "blackjack X.Y.Z") become
# those first.
file(READ ${IN} text)
if(DEFINED VERSION)
  string(REGEX REPLACE "(\n\\.TH [^\n]*\"blackjack )[0-9]+\\.[0-9]+\\.[0-9]+\"" "\\1${VERSION}\""
    text "${text}")
endif()
if(DEFINED DATE)
  string(REGEX REPLACE "(\n\\.TH [^ \n]+ [0-9]+ )\"[^\"\n]*\"" "\\1\"${DATE}\"" text "${text}")
endif()
set(plain ${OUT}.tmp)
file(WRITE ${plain} "${text}")
execute_process(COMMAND gzip -9n -c ${plain} OUTPUT_FILE ${OUT} RESULT_VARIABLE failed)
file(REMOVE ${plain})
if(failed)
  message(FATAL_ERROR "gzip failed on ${IN}")
endif()

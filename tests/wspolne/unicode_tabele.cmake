# wspolne/unicode_tabele.cpp is what the generator writes from the installed
# Unicode Character Database (Debian's unicode-data); the tables name the
# database's version, so a different version shows in the first line that
# differs.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND python3 ${GENERATOR} ${BAZA} OUTPUT_VARIABLE wygenerowane RESULT_VARIABLE kod)
if(NOT kod EQUAL 0)
  message(FATAL_ERROR "the generator failed on ${BAZA}")
endif()
file(READ ${TABELE} zapisane)
if(NOT wygenerowane STREQUAL zapisane)
  string(REPLACE "\n" ";" nowe "${wygenerowane}")
  string(REPLACE "\n" ";" stare "${zapisane}")
  list(LENGTH stare ile)
  set(nr 0)
  foreach(linia IN LISTS nowe)
    set(dawna "")
    if(nr LESS ile)
      list(GET stare ${nr} dawna)
    endif()
    if(NOT linia STREQUAL dawna)
      set(nowa "${linia}")
      break()
    endif()
    math(EXPR nr "${nr} + 1")
  endforeach()
  math(EXPR wiersz "${nr} + 1")
  message(FATAL_ERROR "${TABELE} differs from the generator's output at line ${wiersz}:\n"
                      "  stored:    ${dawna}\n  generated: ${nowa}\n"
                      "Regenerate it: python3 ${GENERATOR} ${BAZA} > ${TABELE}")
endif()

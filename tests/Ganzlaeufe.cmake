# Writes CTest's entries that run a test binary as a whole (brevolux_test ... GANZ_FAELLE, see
# CMakeLists.txt), run after each build of the binary as GoogleTest's discovery is:
#   cmake -D PROGRAMM=<binary> -D NAME=<test name> -D FAELLE=<n> -D ORDNER=<working folder>
#         -D DATEI=<CTest file to write> -P Ganzlaeufe.cmake
# The binary's cases in the order it runs them, cut into the fewest runs of at most FAELLE
# neighbouring cases, as even as they come; each run is one entry, "<NAME>.ganz.<k>", that names
# its first and last case (BREVOLUX_GANZ_VON, BREVOLUX_GANZ_BIS: TestMain.cpp runs the cases
# from the one to the other). A case added to the binary is in the next build's entries.
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND "${PROGRAMM}" --gtest_list_tests
  WORKING_DIRECTORY "${ORDNER}"
  TIMEOUT 60
  OUTPUT_VARIABLE liste
  RESULT_VARIABLE ergebnis)
if(NOT ergebnis EQUAL 0)
  message(FATAL_ERROR "${PROGRAMM} --gtest_list_tests failed (${ergebnis}):\n${liste}")
endif()

# "Suite." lines, each followed by its cases indented by two; a parameter's value or a type
# after '#' is no part of the name.
string(REGEX REPLACE "[ \t]*#[^\n]*" "" liste "${liste}")
string(REPLACE ";" "" liste "${liste}")
string(REPLACE "\n" ";" zeilen "${liste}")
set(faelle)
set(suite)
foreach(zeile IN LISTS zeilen)
  if(zeile MATCHES "^  ([^ ]+)$")
    if(suite STREQUAL "")
      message(FATAL_ERROR "${PROGRAMM}: a case before any suite: ${zeile}")
    endif()
    list(APPEND faelle "${suite}.${CMAKE_MATCH_1}")
  elseif(zeile MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(NOT zeile STREQUAL "")
    message(FATAL_ERROR "${PROGRAMM}: a line of its list not understood: ${zeile}")
  endif()
endforeach()
list(LENGTH faelle anzahl)
if(anzahl EQUAL 0)
  message(FATAL_ERROR "${PROGRAMM} lists no case")
endif()

math(EXPR teile "(${anzahl} + ${FAELLE} - 1) / ${FAELLE}")
math(EXPR letzter "${teile} - 1")
set(inhalt "")
foreach(teil RANGE ${letzter})
  math(EXPR von "${teil} * ${anzahl} / ${teile}")
  math(EXPR bis "(${teil} + 1) * ${anzahl} / ${teile} - 1")
  list(GET faelle ${von} erster)
  list(GET faelle ${bis} letzter_fall)
  set(eintrag "${NAME}.ganz.${teil}")
  string(APPEND inhalt
    "add_test([==[${eintrag}]==] [==[${PROGRAMM}]==])\n"
    "set_tests_properties([==[${eintrag}]==] PROPERTIES\n"
    "  WORKING_DIRECTORY [==[${ORDNER}]==]\n"
    "  ENVIRONMENT [==[QT_QPA_PLATFORM=offscreen;BREVOLUX_GANZ_VON=${erster};"
    "BREVOLUX_GANZ_BIS=${letzter_fall}]==]\n"
    "  LABELS ganz)\n")
endforeach()
file(WRITE "${DATEI}" "${inhalt}")

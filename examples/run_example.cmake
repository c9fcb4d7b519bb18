# Runs one example script off-screen and compares what it did with what it should do:
#
#   cmake -DVORTAN=path/to/vortan -DSCRIPT=NAME.anx -DEXPECTED=path/to/NAME.out -P run_example.cmake
#
# in the directory that holds the script and its objects. The display variables are removed so
# that the program draws off-screen, and standard input is empty so that the key it waits for
# at the end is the end of the input.
cmake_minimum_required(VERSION 3.20)

foreach(variable VORTAN SCRIPT EXPECTED)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "run_example.cmake needs -D${variable}=...")
  endif()
endforeach()

execute_process(
  COMMAND env -u DISPLAY -u WAYLAND_DISPLAY ${VORTAN} ${SCRIPT}
  INPUT_FILE /dev/null
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE code
  TIMEOUT 60)

file(READ ${EXPECTED} expected)

set(problems "")
if(NOT "${code}" STREQUAL "0")
  string(APPEND problems " exit code ${code}, expected 0.")
endif()
if(NOT "${output}" STREQUAL "${expected}")
  # The output as it came, beside the script, and the difference shown line by line.
  file(WRITE ${SCRIPT}.got "${output}")
  execute_process(COMMAND diff -u ${EXPECTED} ${SCRIPT}.got)
  string(APPEND problems " Standard output differs from ${EXPECTED} (diff above).")
endif()
if(problems)
  if(NOT "${errors}" STREQUAL "")
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "standard error: ${errors}")
  endif()
  message(FATAL_ERROR "${SCRIPT}:${problems}")
endif()
file(REMOVE ${SCRIPT}.got)

# Runs one example script off-screen and compares what it did with what it should do:
#
#   cmake -DVORTAN=path/to/vortan -DCASE=path/to/NAME [-DGOT=folder] -P run_example.cmake
#
# in the directory that holds NAME.anx and its objects. GOT is where the output is kept when it
# differs (default: the current directory), so that a run in the source tree leaves it clean.
# Beside the script's source,
# as for the test cases: NAME.out, the exact standard output; NAME.code, the exit code
# (default 0); NAME.in, standard input (default: none). The display variables are removed so
# that the program draws off-screen, and without NAME.in standard input is empty so that the
# key it waits for at the end is the end of the input.
cmake_minimum_required(VERSION 3.20)

foreach(variable VORTAN CASE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "run_example.cmake needs -D${variable}=...")
  endif()
endforeach()

get_filename_component(name ${CASE} NAME)
set(SCRIPT ${name}.anx)
if(NOT DEFINED GOT)
  set(GOT .)
endif()
set(got_file ${GOT}/${name}.anx.got)
set(input /dev/null)
if(EXISTS ${CASE}.in)
  set(input ${CASE}.in)
endif()
set(expected_code 0)
if(EXISTS ${CASE}.code)
  file(STRINGS ${CASE}.code expected_code LIMIT_COUNT 1)
  string(STRIP "${expected_code}" expected_code)
endif()

execute_process(
  COMMAND env -u DISPLAY -u WAYLAND_DISPLAY ${VORTAN} ${SCRIPT}
  INPUT_FILE ${input}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE code
  TIMEOUT 60)

file(READ ${CASE}.out expected)

set(problems "")
if(NOT "${code}" STREQUAL "${expected_code}")
  string(APPEND problems " exit code ${code}, expected ${expected_code}.")
endif()
if(NOT "${output}" STREQUAL "${expected}")
  # The output as it came, beside the script, and the difference shown line by line.
  file(WRITE ${got_file} "${output}")
  execute_process(COMMAND diff -u ${CASE}.out ${got_file})
  string(APPEND problems " Standard output differs from ${CASE}.out (diff above).")
endif()
if(problems)
  if(NOT "${errors}" STREQUAL "")
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "standard error: ${errors}")
  endif()
  message(FATAL_ERROR "${SCRIPT}:${problems}")
endif()
file(REMOVE ${got_file})

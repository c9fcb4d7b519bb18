# Packs each object's text source again with the object tool and compares the result, byte
# for byte, with the NAME.M3D committed beside the example scripts:
#
#   cmake -DM3D=path/to/m3d -DSOURCE=examples -DWORK=scratch "-DPACKED=cube;pyramid"
#         "-DFROM_OBJ=torus" -P objects_in_step.cmake
#
# PACKED names objects/NAME.txt (the tool's text form), FROM_OBJ objects/NAME.obj (Wavefront).
cmake_minimum_required(VERSION 3.20)

foreach(variable M3D SOURCE WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "objects_in_step.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(problems "")

function(compare_object command source name)
  string(TOUPPER ${name} upper)
  set(made ${WORK}/${upper}.M3D)
  execute_process(COMMAND ${M3D} ${command} ${source} ${made} RESULT_VARIABLE code)
  set(committed ${SOURCE}/${upper}.M3D)
  if(NOT code EQUAL 0)
    set(problems "${problems} m3d ${command} ${source} failed." PARENT_SCOPE)
  elseif(NOT EXISTS ${committed})
    set(problems "${problems} ${committed} is missing." PARENT_SCOPE)
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${made} ${committed}
                    RESULT_VARIABLE differs)
    if(differs)
      set(problems "${problems} ${committed} differs from what m3d ${command} makes of ${source};"
                   " run: m3d ${command} ${source} ${committed}." PARENT_SCOPE)
    endif()
  endif()
endfunction()

foreach(name ${PACKED})
  compare_object(pack ${SOURCE}/objects/${name}.txt ${name})
endforeach()
foreach(name ${FROM_OBJ})
  compare_object(from-obj ${SOURCE}/objects/${name}.obj ${name})
endforeach()
file(REMOVE_RECURSE ${WORK})
if(problems)
  message(FATAL_ERROR "${problems}")
endif()

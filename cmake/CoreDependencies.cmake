# What the program's core library needs, shared by the program's build, the micro-benchmarks
# and the fuzz targets, which each build that library from the same sources.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED sdl2)
find_package(PNG REQUIRED)
find_package(GIF REQUIRED)
find_package(Threads REQUIRED)

function(vortan_core_dependencies target)
  # SDL2 is loaded at run time when a window is first opened: only its headers are needed here.
  target_include_directories(${target} PUBLIC ${SDL2_INCLUDE_DIRS})
  target_compile_options(${target} PUBLIC ${SDL2_CFLAGS_OTHER})
  target_link_libraries(${target} PUBLIC PNG::PNG GIF::GIF Threads::Threads ${CMAKE_DL_LIBS})
endfunction()

# The program's core sources, folder by folder from the lowest layer up, without the entry
# points: the one list the program's build, the micro-benchmarks and the fuzz targets share.
get_filename_component(VORTAN_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/../src ABSOLUTE)
set(VORTAN_CORE_FOLDERS base tables command interp compile builtins screen anim3d check app)

function(vortan_core_sources out_var)
  set(patterns)
  foreach(folder ${VORTAN_CORE_FOLDERS})
    list(APPEND patterns ${VORTAN_SOURCE_ROOT}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# The object tool's sources without its entry point, built as a library on top of the core.
function(vortan_m3d_tool_sources out_var)
  file(GLOB sources CONFIGURE_DEPENDS ${VORTAN_SOURCE_ROOT}/m3d/*.cpp)
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# What the program's core library needs, shared by the program's build, the micro-benchmarks
# and the fuzz targets, which each build that library from the same sources.
# The browser build (web/) draws on a canvas and writes no picture files, so it needs none of
# these libraries.
if(NOT EMSCRIPTEN)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDL2 REQUIRED sdl2)
  # FFmpeg's libraries are loaded at run time when a video is first recorded: only their
  # headers are needed here.
  pkg_check_modules(FFMPEG REQUIRED libavcodec libavformat libavutil)
  find_package(PNG REQUIRED)
  find_package(GIF REQUIRED)
  find_package(Threads REQUIRED)
  find_package(nlohmann_json 3 REQUIRED)  # the language server's and debug adapter's messages
  # Line editing for the terminal debugger, loaded when it starts; without the headers, plain
  # lines are read.
  find_path(READLINE_INCLUDE_DIR readline/readline.h)
endif()
include(GNUInstallDirs)

# Where an installation puts the documentation and the examples (relative to the prefix);
# --help names them, so the program's build and the install rules share these.
set(VORTAN_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/vortan)
set(VORTAN_INSTALL_SHAREDIR ${CMAKE_INSTALL_DATADIR}/vortan)

function(vortan_core_dependencies target)
  # SDL2 is loaded at run time when a window is first opened: only its headers are needed here.
  target_include_directories(${target} PUBLIC ${SDL2_INCLUDE_DIRS} ${FFMPEG_INCLUDE_DIRS})
  target_compile_options(${target} PUBLIC ${SDL2_CFLAGS_OTHER} ${FFMPEG_CFLAGS_OTHER})
  target_link_libraries(${target} PUBLIC PNG::PNG GIF::GIF Threads::Threads nlohmann_json::nlohmann_json
                        ${CMAKE_DL_LIBS})
  if(READLINE_INCLUDE_DIR)
    target_include_directories(${target} PRIVATE ${READLINE_INCLUDE_DIR})
    target_compile_definitions(${target} PRIVATE VORTAN_HAVE_READLINE)
  endif()
  vortan_builtin_docs(${target})
  target_compile_definitions(${target} PRIVATE
    VORTAN_DOC_DIR="${CMAKE_INSTALL_PREFIX}/${VORTAN_INSTALL_DOCDIR}"
    VORTAN_EXAMPLES_DIR="${CMAKE_INSTALL_PREFIX}/${VORTAN_INSTALL_SHAREDIR}/examples")
endfunction()

# The program's core sources, folder by folder from the lowest layer up, without the entry
# points: the one list the program's build, the micro-benchmarks and the fuzz targets share.
get_filename_component(VORTAN_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/../src ABSOLUTE)
set(VORTAN_CORE_FOLDERS base tables command interp compile builtins screen anim3d check format lsp debug app)

function(vortan_core_sources out_var)
  set(patterns)
  foreach(folder ${VORTAN_CORE_FOLDERS})
    list(APPEND patterns ${VORTAN_SOURCE_ROOT}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  # The canvas device exists only in the browser build.
  list(FILTER sources EXCLUDE REGEX ".*/canvas_device\\.cpp$")
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# The same core for the browser: the canvas device takes the window's place, and what only a
# desktop process does (the SDL window, picture files through libpng and giflib, videos
# through FFmpeg, the command line and its usage screen, the key wait, watching files for
# --watch, the large-stack thread, the language server, the debug adapter and the terminal
# debugger) stays out; the page does those itself. The debugger's stop rules come along: the
# page's debugger stops where the native one does. The screen's vectors and their SVG text
# come along: the page saves the same SVG as --snapshot FILE.svg writes.
function(vortan_web_core_sources out_var)
  vortan_core_sources(sources)
  list(FILTER sources EXCLUDE REGEX ".*/lsp/[^/]*\\.cpp$")
  list(FILTER sources EXCLUDE REGEX ".*/debug/(dap_|console_capture|line_input|message_queue|terminal_session)[^/]*\\.cpp$")
  list(FILTER sources EXCLUDE REGEX
       ".*/(window_device|sdl_library|x11_watch|snapshot|recorder|gif_recorder|frame_recorder|recording_formats|png_sequence|video_library|video_recorder|yuv_picture|program|usage|key_wait|watch|watch_notes|file_watch|run_keys|large_stack|lsp_mode|debug_mode)\\.cpp$")
  list(APPEND sources ${VORTAN_SOURCE_ROOT}/screen/canvas_device.cpp)
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# The object tool's sources without its entry point, built as a library on top of the core.
function(vortan_m3d_tool_sources out_var)
  file(GLOB sources CONFIGURE_DEPENDS ${VORTAN_SOURCE_ROOT}/m3d/*.cpp)
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# The language server describes a built-in with the tables of section 10 of docs/language.md
# (its one-line descriptions, and its parameters' names from the index there): that section
# is compiled in as text, and the build is configured again whenever the document changes.
function(vortan_builtin_docs target)
  set(document ${VORTAN_SOURCE_ROOT}/../docs/language.md)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${document})
  file(READ ${document} text)
  string(FIND "${text}" "\n## 10. Built-in commands" start)
  string(FIND "${text}" "\n## 11. " end)
  if(start EQUAL -1 OR end LESS start)
    message(FATAL_ERROR "docs/language.md has no section 10 (Built-in commands) before section 11")
  endif()
  math(EXPR length "${end} - ${start}")
  string(SUBSTRING "${text}" ${start} ${length} VORTAN_BUILTIN_DOCS)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
  configure_file(${VORTAN_SOURCE_ROOT}/lsp/builtin_docs_text.inc.in ${generated}/lsp/builtin_docs_text.inc @ONLY)
  target_include_directories(${target} PRIVATE ${generated})
endfunction()

# What `cmake --install` puts under the prefix, and the Debian package CPack makes of it
# (`make package`). The examples install their scripts and objects from examples/.

install(TARGETS vortan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET m3d)
  install(TARGETS m3d RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The manual pages name where the documentation and the examples were installed.
set(VORTAN_DOC_DIR ${CMAKE_INSTALL_PREFIX}/${VORTAN_INSTALL_DOCDIR})
set(VORTAN_EXAMPLES_DIR ${CMAKE_INSTALL_PREFIX}/${VORTAN_INSTALL_SHAREDIR}/examples)
set(VORTAN_EDITORS_DIR ${CMAKE_INSTALL_PREFIX}/${VORTAN_INSTALL_SHAREDIR}/editors)
foreach(page vortan.1 m3d.1)
  configure_file(${CMAKE_SOURCE_DIR}/docs/man/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/language.md
        DESTINATION ${VORTAN_INSTALL_DOCDIR})

# The editor files, all together, and the Vim ones also where Debian's Vim looks for them
# (/usr/share/vim/vimfiles is on its runtime path).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/editors/vscode ${CMAKE_SOURCE_DIR}/editors/vim
        DESTINATION ${VORTAN_INSTALL_SHAREDIR}/editors)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/editors/vim/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles)

set(CPACK_PACKAGE_NAME vortan)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "Vortan developers <vortan@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "run 3-D wire-frame animation scripts")
set(CPACK_PACKAGE_DESCRIPTION
    "Vortan runs animation scripts written in a small keyword language: 3-D wire-frame\n\
objects drawn as lines in a window or off-screen, PNG snapshots and animated GIFs.\n\
The m3d tool makes the object files the scripts load.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION interpreters)
# SDL2 is opened with dlopen when a window is first wanted, so no linker record shows it: it
# is named here. The libraries the programs link to (libpng, giflib, the C run-time; the C++
# run-time is linked into them) come from dpkg-shlibdeps when it is there, and are named by
# hand otherwise.
find_program(VORTAN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VORTAN_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libsdl2-2.0-0, libpng16-16, libgif7, libc6")
endif()
include(CPack)

# What `cmake --install` puts under the prefix, and the Debian package CPack makes of it
# (`make package`). The examples install their scripts and objects from examples/.

install(TARGETS vortan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET m3d)
  install(TARGETS m3d RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Manual pages and the changelog are installed compressed with gzip -9n, as Debian has them:
# without a name or a time stamp in the header, so that the same text makes the same bytes.
find_program(VORTAN_GZIP gzip REQUIRED)
function(vortan_gzip source output)
  execute_process(COMMAND ${VORTAN_GZIP} -9 -n -c ${source} OUTPUT_FILE ${output}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

# The manual pages name where the documentation, the examples and the editor files were
# installed, and the line that puts the Vim files on Vim's runtime path.
set(VORTAN_DOC_DIR ${CMAKE_INSTALL_PREFIX}/${VORTAN_INSTALL_DOCDIR})
set(VORTAN_EXAMPLES_DIR ${CMAKE_INSTALL_PREFIX}/${VORTAN_INSTALL_SHAREDIR}/examples)
set(VORTAN_EDITORS_DIR ${CMAKE_INSTALL_PREFIX}/${VORTAN_INSTALL_SHAREDIR}/editors)
set(VORTAN_VIMFILES_DIR ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/vim/vimfiles)
foreach(page vortan.1 m3d.1)
  configure_file(${CMAKE_SOURCE_DIR}/docs/man/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  vortan_gzip(${CMAKE_BINARY_DIR}/man/${page} ${CMAKE_BINARY_DIR}/man/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# Beside the documentation, the copyright statement and the changelog (packaging/debian/).
vortan_gzip(${CMAKE_SOURCE_DIR}/packaging/debian/changelog ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${VORTAN_INSTALL_DOCDIR})

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/language.md
        DESTINATION ${VORTAN_INSTALL_DOCDIR})

# The editor files, all together, and the Vim ones also in PREFIX/share/vim/vimfiles: for the
# prefix /usr that is where Debian's Vim looks; for another prefix the user adds the folder to
# Vim's runtime path (README.md, vortan(1)). The VS Code extension is the bundled one
# (cmake/VscodeExtension.cmake) when this build made it.
# The language client runs its terminateProcess.sh, so scripts keep their execute bits.
install(DIRECTORY ${VORTAN_VSCODE_EXTENSION} ${CMAKE_SOURCE_DIR}/editors/vim
        DESTINATION ${VORTAN_INSTALL_SHAREDIR}/editors
        PATTERN node_modules EXCLUDE
        PATTERN "*.sh" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                   WORLD_READ WORLD_EXECUTE)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/editors/vim/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles)

set(CPACK_PACKAGE_NAME vortan)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "Vortan developers <vortan@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "run 3-D wire-frame animation scripts")
# The long description in lines of at most 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Vortan runs animation scripts written in a small keyword language: 3-D\n\
wire-frame objects drawn as lines in a window or off-screen, PNG snapshots\n\
and animated GIFs. The m3d tool makes the object files the scripts load.")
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

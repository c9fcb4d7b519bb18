# The VS Code extension as it is installed: editors/vscode/extension.js bundled by esbuild
# with the language client it uses (both from npm, as editors/vscode/package-lock.json locks
# them), written to BUILD/editors/vscode with the grammar, snippets and manifest, so that a
# copy of that folder works without npm. Without Node.js and npm the source folder is
# installed as it is: its tasks and grammar work, and it says that its language server needs
# `npm install --omit=dev` in the folder first. The bundling fetches from the npm registry;
# a build without it is configured with -DVORTAN_VSCODE_BUNDLE=OFF.
option(VORTAN_VSCODE_BUNDLE "Bundle the VS Code extension with its language client (npm)" ON)
if(VORTAN_VSCODE_BUNDLE)
  find_program(VORTAN_NODE node)
  find_program(VORTAN_NPM npm)
endif()
set(VORTAN_VSCODE_SOURCE ${CMAKE_SOURCE_DIR}/editors/vscode)
set(VORTAN_VSCODE_EXTENSION ${VORTAN_VSCODE_SOURCE})
if(VORTAN_VSCODE_BUNDLE AND VORTAN_NODE AND VORTAN_NPM)
  set(VORTAN_VSCODE_EXTENSION ${CMAKE_BINARY_DIR}/editors/vscode)
  set(npm_dir ${CMAKE_BINARY_DIR}/vscode-extension-npm)
  set(npm_installed ${npm_dir}/installed.stamp)
  add_custom_command(OUTPUT ${npm_installed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${npm_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${VORTAN_VSCODE_SOURCE}/package.json
            ${VORTAN_VSCODE_SOURCE}/package-lock.json ${npm_dir}
    COMMAND ${CMAKE_COMMAND} -E chdir ${npm_dir}
            ${VORTAN_NPM} ci --no-audit --no-fund --loglevel=error
    COMMAND ${CMAKE_COMMAND} -E touch ${npm_installed}
    DEPENDS ${VORTAN_VSCODE_SOURCE}/package.json ${VORTAN_VSCODE_SOURCE}/package-lock.json
    COMMENT "Installing the VS Code extension's npm packages")
  file(GLOB_RECURSE vscode_files CONFIGURE_DEPENDS
       ${VORTAN_VSCODE_SOURCE}/*.js ${VORTAN_VSCODE_SOURCE}/*.mjs ${VORTAN_VSCODE_SOURCE}/*.json)
  list(FILTER vscode_files EXCLUDE REGEX "/node_modules/")
  add_custom_command(OUTPUT ${VORTAN_VSCODE_EXTENSION}/extension.js
    COMMAND ${VORTAN_NODE} ${VORTAN_VSCODE_SOURCE}/build.mjs ${VORTAN_VSCODE_EXTENSION}
            ${npm_dir}/node_modules
    DEPENDS ${npm_installed} ${vscode_files}
    COMMENT "Bundling the VS Code extension into ${VORTAN_VSCODE_EXTENSION}")
  add_custom_target(vscode_extension ALL DEPENDS ${VORTAN_VSCODE_EXTENSION}/extension.js)
else()
  message(STATUS "No Node.js and npm (or VORTAN_VSCODE_BUNDLE=OFF): the VS Code extension is installed without its language client")
endif()

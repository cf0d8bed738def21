# y2kpatch.html and y2kundo.html, the patcher and the way back as web
# pages, built by emscripten where it is found, and
# y2kpatch-VERSION-web.zip with both and the texts.
find_program(EMCC emcc)
if(NOT EMCC)
  message(STATUS "emcc not found (Debian: emscripten): skipping the pages")
  return()
endif()

set(WEB_SOURCES
  src/web/charset.cpp
  src/web/files.cpp
  src/web/keyboard.cpp
  src/web/screen.cpp
  src/web/standard_output.cpp)
file(GLOB WEB_DEPENDS src/core/*.h src/web/*.h src/web/*.js src/web/*.html)

# The program in WebAssembly, inlined with the page's script into one page
# that needs nothing else, so that it works opened from the disk. asyncify
# lets the program wait for the browser (the key, the folder, the file) as
# if each call returned. Every flag as emscripten 3.1.6 (Debian 12) knows
# it. MINIFY_HTML=0: its HTML minifier fails there. FILESYSTEM=0: the
# program has no files but the page's.
set(waiting y2k_web_read_key y2k_web_file_present y2k_web_open_file
  y2k_web_read_byte y2k_web_write_bytes y2k_web_sync_file y2k_web_close_file)
list(JOIN waiting "," waiting)
set(WEB_FLAGS -std=c++20 -Os -Wall -Wextra ${Y2K_LEAN_CXX_FLAGS} -Isrc/core
  -sASYNCIFY -sASYNCIFY_IMPORTS=${waiting}
  -sSINGLE_FILE -sENVIRONMENT=web -sMINIFY_HTML=0 -sFILESYSTEM=0
  -sDYNAMIC_EXECUTION=0 -sSUPPORT_ERRNO=0
  --pre-js src/web/page.js --pre-js src/web/keys.js --pre-js src/web/target.js
  --js-library src/web/library.js)
if(Y2K_WERROR)
  list(APPEND WEB_FLAGS -Werror)
endif()

# Each page: its title, and its program's routine and main.
set(WEB_TITLE_y2kpatch "Y2K-Patch für VELK 1.63c")
set(WEB_SOURCES_y2kpatch ${PATCH_SOURCES} src/web/main.cpp)
set(WEB_TITLE_y2kundo "Rücknahme des Y2K-Patches für VELK 1.63c")
set(WEB_SOURCES_y2kundo ${UNDO_SOURCES} src/web/undo_main.cpp)

# Builds program's page (y2kpatch or y2kundo) into html, from the checkout,
# where the compiler runs, so that the build folder is nowhere in it; two
# builds give the same bytes. Its shell, with its title and name, lies
# beside it.
function(add_web_page target html program)
  set(page_sources ${CORE_SOURCES} ${WEB_SOURCES} ${WEB_SOURCES_${program}})
  list(TRANSFORM page_sources PREPEND ${PROJECT_SOURCE_DIR}/
    OUTPUT_VARIABLE sources)
  get_filename_component(folder ${html} DIRECTORY)
  set(PAGE_TITLE ${WEB_TITLE_${program}})
  set(PAGE_PROGRAM ${program})
  set(shell ${html}.shell)
  configure_file(${PROJECT_SOURCE_DIR}/src/web/page.html ${shell} @ONLY)
  add_custom_command(OUTPUT ${html}
    # Debian's emcc runs its JavaScript tools on the packaged node modules,
    # which a node of another origin does not look in.
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
      ${EMCC} ${WEB_FLAGS} --shell-file ${shell} -o ${html} ${page_sources}
    COMMAND ${CMAKE_COMMAND} -DFILE=${html}
      -P ${PROJECT_SOURCE_DIR}/cmake/print_size.cmake
    DEPENDS ${sources} ${WEB_DEPENDS} ${shell}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${html})
endfunction()

set(Y2KPATCH_HTML ${CMAKE_CURRENT_BINARY_DIR}/y2kpatch.html)
set(Y2KUNDO_HTML ${CMAKE_CURRENT_BINARY_DIR}/y2kundo.html)
add_web_page(y2kpatch_html ${Y2KPATCH_HTML} y2kpatch)
add_web_page(y2kundo_html ${Y2KUNDO_HTML} y2kundo)

# The texts as the Windows package has them, which every system's editor
# shows right.
if(NOT ZIP)
  message(STATUS "zip not found: skipping the web package")
  return()
endif()
add_text_file(web/LIESMICH.txt docs/LIESMICH.txt UTF-8)
add_text_file(web/LICENSE.txt LICENSE UTF-8)
set(Y2K_WEB_ZIP y2kpatch-${PROJECT_VERSION}-web.zip)
set(Y2K_WEB_FILES ${Y2KPATCH_HTML} ${Y2KUNDO_HTML}
  ${CMAKE_CURRENT_BINARY_DIR}/web/LIESMICH.txt
  ${CMAKE_CURRENT_BINARY_DIR}/web/LICENSE.txt)
add_custom_command(OUTPUT ${Y2K_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -DZIP=${ZIP}
    -DOUT=${CMAKE_CURRENT_BINARY_DIR}/${Y2K_WEB_ZIP}
    "-DFILES=${Y2K_WEB_FILES}"
    -DSTAGING=${CMAKE_CURRENT_BINARY_DIR}/web-package
    -P ${PROJECT_SOURCE_DIR}/cmake/zip.cmake
  DEPENDS ${Y2K_WEB_FILES} cmake/zip.cmake
  VERBATIM)
add_custom_target(web_package ALL DEPENDS ${Y2K_WEB_ZIP})
add_dependencies(web_package y2kpatch_html y2kundo_html)
list(APPEND Y2K_PACKAGES ${Y2K_WEB_ZIP})
list(APPEND Y2K_PACKAGE_TARGETS web_package)

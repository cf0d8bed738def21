# y2kpatch.html and y2kundo.html, the patcher and the way back as web
# pages, built by emscripten where it is found.
find_program(EMCC emcc)
if(NOT EMCC)
  message(STATUS "emcc not found (Debian: emscripten): skipping the pages")
  return()
endif()

# The program in WebAssembly, inlined with the page's script into one page
# that needs nothing else, so that it works opened from the disk. asyncify
# lets the program wait for the browser (the key, the folder, the file) as
# if each call returned. Every flag as emscripten 3.1.6 (Debian 12) knows
# it. -Oz: the smallest code. MALLOC=none: heap.cpp holds the one block
# the runtime asks for. TEXTDECODER=2: every browser that runs the program
# has TextDecoder. INCOMING_MODULE_JS_API: what the page's script sets on
# Module, and no more read. compile_hints.js: V8's hint at the top of the
# script, which compiles its functions as it loads, not at the key that
# first calls them. WASM_ASYNC_COMPILATION=0: the program compiles in
# under a millisecond; asynchronously it took a few more, for the fetch()
# of its data: URL and the wait for the promise. MINIFY_HTML=0: its HTML
# minifier fails there. FILESYSTEM=0: the program has no files but the
# page's.
set(WEB_CXX_FLAGS -std=c++20 -Oz -Wall -Wextra ${Y2K_LEAN_CXX_FLAGS}
  -Isrc/core -Isrc/web)
if(Y2K_WERROR)
  list(APPEND WEB_CXX_FLAGS -Werror)
endif()
set(waiting y2k_web_read_key y2k_web_file_present y2k_web_open_file
  y2k_web_read_byte y2k_web_write_bytes y2k_web_sync_file y2k_web_close_file)
list(JOIN waiting "," waiting)
set(WEB_PAGE_PARTS src/web/page.js src/web/keys.js src/web/target.js
  src/web/library.js src/web/externs.js src/web/compile_hints.js
  src/web/page.html)
set(WEB_LINK_FLAGS -Oz -sMALLOC=none -sASYNCIFY -sASYNCIFY_IMPORTS=${waiting}
  -sSINGLE_FILE -sENVIRONMENT=web -sMINIFY_HTML=0 -sFILESYSTEM=0
  -sDYNAMIC_EXECUTION=0 -sSUPPORT_ERRNO=0 -sTEXTDECODER=2
  -sINCOMING_MODULE_JS_API=[onAbort,preRun] -sWASM_ASYNC_COMPILATION=0
  --pre-js src/web/page.js --pre-js src/web/keys.js --pre-js src/web/target.js
  --js-library src/web/library.js --extern-pre-js src/web/compile_hints.js)
# Debian's emcc runs its JavaScript tools on the packaged node modules,
# which a node of another origin does not look in.
set(WEB_EMCC ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Closure Compiler shrinks the script to a third; Debian's is too old for
# this emscripten, so it comes from npm, pinned in cmake/closure
# (scripts/install-test-deps installs it). Without one that runs, the pages
# are built all the same, larger.
set(WEB_CLOSURE
  ${PROJECT_SOURCE_DIR}/cmake/closure/node_modules/.bin/google-closure-compiler)
execute_process(COMMAND ${WEB_CLOSURE} --version
  RESULT_VARIABLE closure_status OUTPUT_QUIET ERROR_QUIET)
if(closure_status STREQUAL "0")
  list(APPEND WEB_LINK_FLAGS --closure 1
    --closure-args=--externs=src/web/externs.js)
  list(APPEND WEB_EMCC EM_CLOSURE_COMPILER=${WEB_CLOSURE})
else()
  message(STATUS "Closure Compiler not found (npm ci in cmake/closure): "
    "the pages are built without it, larger")
endif()
list(APPEND WEB_EMCC ${EMCC})

# Each page's title, which its shell carries with the program's name, and
# its first screen, under the name the fixtures tool's rows give it.
set(WEB_TITLE_y2kpatch "Y2K-Patch für VELK 1.63c")
set(WEB_TITLE_y2kundo "Rücknahme des Y2K-Patches für VELK 1.63c")
set(WEB_SCREEN_y2kpatch dialogue)
set(WEB_SCREEN_y2kundo undo_heading)

# Builds program's page into html, from the checkout, where the compiler
# runs, so that the build folder is nowhere in it; two builds give the same
# bytes.
function(add_web_page target program html)
  get_filename_component(folder ${html} DIRECTORY)
  y2k_program_sources(sources ${program} web)
  y2k_compile_objects(objects ${folder}/objects/web/${program}
    COMPILER ${WEB_EMCC} FLAGS ${WEB_CXX_FLAGS} SOURCES ${sources}
    COMMENT "for ${program}.html")
  list(TRANSFORM WEB_PAGE_PARTS PREPEND ${PROJECT_SOURCE_DIR}/
    OUTPUT_VARIABLE parts)
  set(shell ${folder}/objects/web/${program}/page.html)
  add_custom_command(OUTPUT ${shell}
    COMMAND ${CMAKE_COMMAND} -DSHELL=${PROJECT_SOURCE_DIR}/src/web/page.html
      -DOUT=${shell} -DFIXTURES=$<TARGET_FILE:fixtures>
      -DSCREEN=${WEB_SCREEN_${program}} -DPAGE_TITLE=${WEB_TITLE_${program}}
      -DPAGE_PROGRAM=${program}
      -P ${PROJECT_SOURCE_DIR}/cmake/scripts/page_shell.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/src/web/page.html fixtures
      ${PROJECT_SOURCE_DIR}/cmake/scripts/page_shell.cmake
    VERBATIM)
  add_custom_command(OUTPUT ${html}
    COMMAND ${WEB_EMCC} ${WEB_LINK_FLAGS} --shell-file ${shell} -o ${html}
      ${objects}
    COMMAND ${CMAKE_COMMAND} -DFILE=${html}
      -P ${PROJECT_SOURCE_DIR}/cmake/scripts/print_size.cmake
    DEPENDS ${objects} ${parts} ${shell}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${html})
endfunction()

set(Y2KPATCH_HTML ${CMAKE_CURRENT_BINARY_DIR}/y2kpatch.html)
set(Y2KUNDO_HTML ${CMAKE_CURRENT_BINARY_DIR}/y2kundo.html)
add_web_page(y2kpatch_html y2kpatch ${Y2KPATCH_HTML})
add_web_page(y2kundo_html y2kundo ${Y2KUNDO_HTML})

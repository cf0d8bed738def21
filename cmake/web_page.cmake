# Builds y2kpatch.html with emscripten: the program in WebAssembly, inlined
# with the page's script into one page that needs nothing else, so that it
# works opened from the disk. asyncify lets the program wait for the
# browser (the key, the folder, the file) as if each call returned. Two
# builds give the same bytes.
# Run as: cmake -DEMCC=... -DOUT=... -DSOURCE_DIR=... -DSOURCES=a,b
#   [-DWERROR=ON] -P web_page.cmake
string(REPLACE "," ";" SOURCES "${SOURCES}")
# Debian's emcc runs its JavaScript tools on the packaged node modules,
# which a node of another origin does not look in.
if(NOT DEFINED ENV{NODE_PATH})
  set(ENV{NODE_PATH} /usr/share/nodejs)
endif()
# The calls into the page that wait for the browser.
set(waiting y2k_web_read_key y2k_web_file_present y2k_web_open_file
  y2k_web_read_byte y2k_web_write_bytes y2k_web_sync_file y2k_web_close_file)
list(JOIN waiting "," waiting)
# Every flag as emscripten 3.1.6 (Debian 12) knows it. MINIFY_HTML=0: its
# HTML minifier fails there. FILESYSTEM=0: the program has no files but the
# page's.
set(flags -std=c++20 -Os -Wall -Wextra -fno-exceptions -fno-rtti
  -I${SOURCE_DIR}/src/core
  -sASYNCIFY -sASYNCIFY_IMPORTS=${waiting}
  -sSINGLE_FILE -sENVIRONMENT=web -sMINIFY_HTML=0 -sFILESYSTEM=0
  -sDYNAMIC_EXECUTION=0 -sSUPPORT_ERRNO=0
  --pre-js ${SOURCE_DIR}/src/web/page.js
  --js-library ${SOURCE_DIR}/src/web/library.js
  --shell-file ${SOURCE_DIR}/src/web/page.html)
if(WERROR)
  list(APPEND flags -Werror)
endif()
execute_process(COMMAND ${EMCC} ${flags} -o ${OUT} ${SOURCES}
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE failed)
if(failed)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "${EMCC} could not build ${OUT}")
endif()

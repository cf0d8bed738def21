# y2kpatch.html, the patcher as one web page, built by emscripten where it
# is found, and y2kpatch-VERSION-web.zip with it and the texts.
find_program(EMCC emcc)
if(NOT EMCC)
  message(STATUS "emcc not found (Debian: emscripten): skipping y2kpatch.html")
  return()
endif()

set(WEB_SOURCES
  src/web/charset.cpp
  src/web/files.cpp
  src/web/keyboard.cpp
  src/web/main.cpp
  src/web/screen.cpp
  src/web/standard_output.cpp)
file(GLOB WEB_DEPENDS src/core/*.h src/web/*.h src/web/*.js src/web/*.html)

set(html ${CMAKE_CURRENT_BINARY_DIR}/y2kpatch.html)
# The test that builds the page a second time takes the same arguments.
string(REPLACE ";" "," sources "${CORE_SOURCES};${WEB_SOURCES}")
set(Y2K_WEB_BUILD -DEMCC=${EMCC} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
  -DSOURCES=${sources} -DWERROR=${Y2K_WERROR}
  -P ${PROJECT_SOURCE_DIR}/cmake/web_page.cmake)
add_custom_command(OUTPUT ${html}
  COMMAND ${CMAKE_COMMAND} -DOUT=${html} ${Y2K_WEB_BUILD}
  COMMAND ${CMAKE_COMMAND} -DFILE=${html} -P ${PROJECT_SOURCE_DIR}/cmake/print_size.cmake
  DEPENDS ${CORE_SOURCES} ${WEB_SOURCES} ${WEB_DEPENDS} cmake/web_page.cmake
  VERBATIM)
add_custom_target(y2kpatch_html ALL DEPENDS ${html})
set(Y2KPATCH_HTML ${html})

# The texts as the Windows package has them, which every system's editor
# shows right.
if(NOT ZIP)
  message(STATUS "zip not found: skipping the web package")
  return()
endif()
add_text_file(web/LIESMICH.txt docs/LIESMICH.txt UTF-8)
add_text_file(web/LICENSE.txt LICENSE UTF-8)
set(Y2K_WEB_ZIP y2kpatch-${PROJECT_VERSION}-web.zip)
set(Y2K_WEB_FILES ${html}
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
add_dependencies(web_package y2kpatch_html)

# The documentation the dialogue asks the user to read, in each platform's
# form: texts for DOS and Windows, and the manual page.
include(GNUInstallDirs)

# A text in CR LF for DOS (code page 437) or, with charset UTF-8, Windows.
function(add_text_file output source)
  set(charset CP437)
  if(ARGN)
    set(charset ${ARGN})
  endif()
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/${source}
      -DOUT=${CMAKE_CURRENT_BINARY_DIR}/${output} -DCHARSET=${charset}
      -P ${PROJECT_SOURCE_DIR}/cmake/scripts/text_file.cmake
    DEPENDS ${source} cmake/scripts/text_file.cmake
    VERBATIM)
endfunction()

add_text_file(LIESMICH.TXT docs/LIESMICH.txt)
add_text_file(FILE_ID.DIZ docs/FILE_ID.DIZ.txt)
add_text_file(LICENSE.TXT LICENSE)
add_custom_target(dos_docs ALL DEPENDS LIESMICH.TXT FILE_ID.DIZ LICENSE.TXT)

# The manual page in the build tree, for the tests; the installed one is
# made at install time, for the prefix it is installed under.
configure_file(docs/y2kpatch.1.in y2kpatch.1 @ONLY)
configure_file(docs/y2kundo.1.in y2kundo.1 @ONLY)

# The documentation the dialogue asks the user to read, in each platform's
# form: texts for DOS and Windows, and the manual page; beside it, each
# package's page in English.
include(GNUInstallDirs)

# One text from sources (a list, joined with a blank line between) in the
# form a platform reads: CP437 (the default) for DOS, UTF-8 for Windows, LF
# for POSIX (cmake/scripts/text_file.cmake).
function(add_text_file output sources)
  set(form CP437)
  if(ARGN)
    set(form ${ARGN})
  endif()
  list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE paths)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} "-DIN=${paths}"
      -DOUT=${CMAKE_CURRENT_BINARY_DIR}/${output} -DFORM=${form}
      -P ${PROJECT_SOURCE_DIR}/cmake/scripts/text_file.cmake
    DEPENDS ${sources} cmake/scripts/text_file.cmake
    VERBATIM)
endfunction()

add_text_file(LIESMICH.TXT docs/LIESMICH.txt)
add_text_file(FILE_ID.DIZ docs/FILE_ID.DIZ.txt)
add_text_file(LICENSE.TXT LICENSE)
# Each package's English page: its platform's, then what is the same on all.
add_text_file(README.TXT "docs/dos.md;docs/FAQ.md")
add_custom_target(dos_docs ALL
  DEPENDS LIESMICH.TXT FILE_ID.DIZ LICENSE.TXT README.TXT)

# The manual page in the build tree, for the tests; the installed one is
# made at install time, for the prefix it is installed under.
configure_file(docs/y2kpatch.1.in y2kpatch.1 @ONLY)
configure_file(docs/y2kundo.1.in y2kundo.1 @ONLY)

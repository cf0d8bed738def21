# The documentation the dialogue asks the user to read, in each platform's
# form, and the packages that carry it.
include(GNUInstallDirs)

function(add_dos_text output source)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/${source}
      -DOUT=${CMAKE_CURRENT_BINARY_DIR}/${output}
      -P ${PROJECT_SOURCE_DIR}/cmake/dos_text.cmake
    DEPENDS ${source} cmake/dos_text.cmake
    VERBATIM)
endfunction()

add_dos_text(LIESMICH.TXT docs/LIESMICH.txt)
add_dos_text(FILE_ID.DIZ docs/FILE_ID.DIZ.txt)
add_custom_target(dos_docs ALL DEPENDS LIESMICH.TXT FILE_ID.DIZ)

# The DOS package: 8.3 names at the top, ready to unzip onto a DOS drive.
if(TARGET y2kpatch_com)
  add_custom_command(OUTPUT Y2KPATCH.ZIP
    COMMAND ${CMAKE_COMMAND} -E rm -f Y2KPATCH.ZIP
    COMMAND ${CMAKE_COMMAND} -E tar cf Y2KPATCH.ZIP --format=zip
      Y2KPATCH.COM LIESMICH.TXT FILE_ID.DIZ
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/Y2KPATCH.COM
      ${CMAKE_CURRENT_BINARY_DIR}/LIESMICH.TXT
      ${CMAKE_CURRENT_BINARY_DIR}/FILE_ID.DIZ
    VERBATIM)
  add_custom_target(dos_package ALL DEPENDS Y2KPATCH.ZIP)
  add_dependencies(dos_package y2kpatch_com dos_docs)
endif()

configure_file(docs/y2kpatch.1.in y2kpatch.1 @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/y2kpatch.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES docs/LIESMICH.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})

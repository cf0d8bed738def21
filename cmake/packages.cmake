# The packages: a zip for DOS, a zip for Windows, tarballs for any Linux,
# and what cmake --install puts under a prefix. Every one carries the
# documentation the dialogue asks the user to read. Each package is one
# entry of Y2K_PACKAGES (its name in the build folder) and of
# Y2K_PACKAGE_TARGETS (the target that makes it); SHA256SUMS lists them.
set(Y2K_PACKAGES "")
set(Y2K_PACKAGE_TARGETS "")

# The DOS package: 8.3 names at the top, ready to unzip onto a DOS drive.
find_program(ZIP zip)
if(TARGET y2kpatch_com AND NOT ZIP)
  message(STATUS "zip not found: skipping the DOS package")
elseif(TARGET y2kpatch_com)
  set(Y2K_DOS_PACKAGE_FILES
    ${CMAKE_CURRENT_BINARY_DIR}/Y2KPATCH.COM
    ${CMAKE_CURRENT_BINARY_DIR}/Y2KUNDO.COM
    ${CMAKE_CURRENT_BINARY_DIR}/LIESMICH.TXT
    ${CMAKE_CURRENT_BINARY_DIR}/FILE_ID.DIZ
    ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.TXT)
  add_custom_command(OUTPUT Y2KPATCH.ZIP
    COMMAND ${CMAKE_COMMAND} -DZIP=${ZIP}
      -DOUT=${CMAKE_CURRENT_BINARY_DIR}/Y2KPATCH.ZIP
      "-DFILES=${Y2K_DOS_PACKAGE_FILES}"
      -DSTAGING=${CMAKE_CURRENT_BINARY_DIR}/dos-package -DDOS_FORM=ON
      -P ${PROJECT_SOURCE_DIR}/cmake/zip.cmake
    DEPENDS ${Y2K_DOS_PACKAGE_FILES} cmake/zip.cmake
    VERBATIM)
  add_custom_target(dos_package ALL DEPENDS Y2KPATCH.ZIP)
  add_dependencies(dos_package y2kpatch_com y2kundo_com dos_docs)
  list(APPEND Y2K_PACKAGES Y2KPATCH.ZIP)
  list(APPEND Y2K_PACKAGE_TARGETS dos_package)
endif()

# The Windows package: the programs, and the texts as Notepad shows them.
if(TARGET y2kpatch_exe AND ZIP)
  add_text_file(windows/LIESMICH.txt docs/LIESMICH.txt UTF-8)
  add_text_file(windows/LICENSE.txt LICENSE UTF-8)
  set(Y2K_WINDOWS_ZIP y2kpatch-${PROJECT_VERSION}-win32.zip)
  set(Y2K_WINDOWS_TEXTS
    ${CMAKE_CURRENT_BINARY_DIR}/windows/LIESMICH.txt
    ${CMAKE_CURRENT_BINARY_DIR}/windows/LICENSE.txt)
  add_custom_command(OUTPUT ${Y2K_WINDOWS_ZIP}
    COMMAND ${CMAKE_COMMAND} -DZIP=${ZIP}
      -DOUT=${CMAKE_CURRENT_BINARY_DIR}/${Y2K_WINDOWS_ZIP}
      "-DFILES=${Y2KPATCH_EXE};${Y2KUNDO_EXE};${Y2K_WINDOWS_TEXTS}"
      -DSTAGING=${CMAKE_CURRENT_BINARY_DIR}/windows-package
      -P ${PROJECT_SOURCE_DIR}/cmake/zip.cmake
    DEPENDS ${Y2K_WINDOWS_TEXTS} ${Y2KPATCH_EXE_STAMP} ${Y2KUNDO_EXE_STAMP}
      cmake/zip.cmake
    VERBATIM)
  add_custom_target(windows_package ALL DEPENDS ${Y2K_WINDOWS_ZIP})
  add_dependencies(windows_package y2kpatch_exe y2kundo_exe)
  list(APPEND Y2K_PACKAGES ${Y2K_WINDOWS_ZIP})
  list(APPEND Y2K_PACKAGE_TARGETS windows_package)
endif()

# The static programs for any Linux, one tarball for each machine, to
# unpack under /usr/local, where their manual pages name the LIESMICH.
function(configure_manual program output docdir)
  set(CMAKE_INSTALL_FULL_DOCDIR ${docdir})
  configure_file(${PROJECT_SOURCE_DIR}/docs/${program}.1.in ${output} @ONLY)
endfunction()
set(Y2K_LINUX_MANUALS "")
foreach(program ${Y2K_STATIC_PROGRAMS})
  configure_manual(${program} linux-package/${program}.1
    /usr/local/share/doc/y2kpatch)
  list(APPEND Y2K_LINUX_MANUALS
    ${CMAKE_CURRENT_BINARY_DIR}/linux-package/${program}.1)
endforeach()
foreach(machine ${Y2K_STATIC_MACHINES})
  set(folder y2kpatch-${PROJECT_VERSION}-linux-${machine})
  list(TRANSFORM Y2K_STATIC_PROGRAMS PREPEND ${Y2K_STATIC_FOLDER_${machine}}/
    OUTPUT_VARIABLE programs)
  add_custom_command(OUTPUT ${folder}.tar.gz
    COMMAND ${CMAKE_COMMAND}
      -DOUT=${CMAKE_CURRENT_BINARY_DIR}/${folder}.tar.gz
      -DSTAGING=${CMAKE_CURRENT_BINARY_DIR}/linux-package/staging-${machine}
      -DFOLDER=${folder} "-DPROGRAMS=${programs}"
      "-DMANUALS=${Y2K_LINUX_MANUALS}"
      -DLIESMICH=${PROJECT_SOURCE_DIR}/docs/LIESMICH.txt
      -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
      -P ${PROJECT_SOURCE_DIR}/cmake/tarball.cmake
    DEPENDS ${programs} ${Y2K_LINUX_MANUALS} docs/LIESMICH.txt LICENSE
      cmake/tarball.cmake
    VERBATIM)
  add_custom_target(linux_package_${machine} ALL DEPENDS ${folder}.tar.gz)
  add_dependencies(linux_package_${machine} ${Y2K_STATIC_TARGETS_${machine}})
  list(APPEND Y2K_PACKAGES ${folder}.tar.gz)
  list(APPEND Y2K_PACKAGE_TARGETS linux_package_${machine})
endforeach()

# A checksum of every package, beside them, for those who download one:
# sha256sum -c SHA256SUMS. Called once every package is known.
function(add_package_checksums)
  if(NOT Y2K_PACKAGES)
    return()
  endif()
  list(TRANSFORM Y2K_PACKAGES PREPEND ${CMAKE_CURRENT_BINARY_DIR}/
    OUTPUT_VARIABLE packages)
  add_custom_command(OUTPUT SHA256SUMS
    COMMAND ${CMAKE_COMMAND} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/SHA256SUMS
      "-DFILES=${packages}" -P ${PROJECT_SOURCE_DIR}/cmake/checksums.cmake
    DEPENDS ${packages} cmake/checksums.cmake
    VERBATIM)
  add_custom_target(checksums ALL DEPENDS SHA256SUMS)
  add_dependencies(checksums ${Y2K_PACKAGE_TARGETS})
endfunction()

install(CODE "
  set(Y2K_MANUALS \"${PROJECT_SOURCE_DIR}/docs/y2kpatch.1.in;${PROJECT_SOURCE_DIR}/docs/y2kundo.1.in\")
  set(Y2K_BINARY_DIR \"${PROJECT_BINARY_DIR}\")
  set(Y2K_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
  set(Y2K_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/install_manual.cmake\")")
install(FILES docs/LIESMICH.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

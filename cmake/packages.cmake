# The packages: a zip for DOS, a zip for Windows, a zip for the browser,
# tarballs for any Linux, and what cmake --install puts under a prefix.
# Every one carries the documentation the dialogue asks the user to read.
# Each package is recorded with the target that makes it, for SHA256SUMS.
function(record_package name target)
  set_property(GLOBAL APPEND PROPERTY Y2K_PACKAGES ${name})
  set_property(GLOBAL APPEND PROPERTY Y2K_PACKAGE_TARGETS ${target})
endfunction()

# Makes zip in the build folder from files, made by the targets named
# after DEPENDS; with DOS_FORM, in Info-ZIP's DOS form (8.3 names, DOS
# attributes).
# Usage: add_zip_package(target zip [DOS_FORM] FILES ... DEPENDS ...)
function(add_zip_package target zip)
  cmake_parse_arguments(PARSE_ARGV 2 arg "DOS_FORM" "" "FILES;DEPENDS")
  set(form "")
  if(arg_DOS_FORM)
    set(form -DDOS_FORM=ON)
  endif()
  add_custom_command(OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -DZIP=${ZIP}
      -DOUT=${CMAKE_CURRENT_BINARY_DIR}/${zip} "-DFILES=${arg_FILES}"
      -DSTAGING=${CMAKE_CURRENT_BINARY_DIR}/${target}-staging ${form}
      -P ${PROJECT_SOURCE_DIR}/cmake/scripts/zip.cmake
    DEPENDS ${arg_FILES} cmake/scripts/zip.cmake
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${zip})
  add_dependencies(${target} ${arg_DEPENDS})
  record_package(${zip} ${target})
endfunction()

find_program(ZIP zip)
if(NOT ZIP)
  message(STATUS "zip not found: skipping the zips for DOS, Windows and the browser")
endif()

# The DOS package: 8.3 names at the top, ready to unzip onto a DOS drive.
if(TARGET y2kpatch_com AND ZIP)
  add_zip_package(dos_package Y2KPATCH.ZIP DOS_FORM
    FILES ${Y2KPATCH_COM} ${Y2KUNDO_COM}
      ${CMAKE_CURRENT_BINARY_DIR}/LIESMICH.TXT
      ${CMAKE_CURRENT_BINARY_DIR}/README.TXT
      ${CMAKE_CURRENT_BINARY_DIR}/FILE_ID.DIZ
      ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.TXT
    DEPENDS y2kpatch_com y2kundo_com dos_docs)
endif()

# The Windows and the browser's packages: the programs, and the texts as
# Notepad shows them, which every system's editor shows right; each with its
# own English page.
if((TARGET y2kpatch_exe OR TARGET y2kpatch_html) AND ZIP)
  add_text_file(notepad/LIESMICH.txt docs/LIESMICH.txt UTF-8)
  add_text_file(notepad/LICENSE.txt LICENSE UTF-8)
  set(Y2K_NOTEPAD_TEXTS ${CMAKE_CURRENT_BINARY_DIR}/notepad/LIESMICH.txt
    ${CMAKE_CURRENT_BINARY_DIR}/notepad/LICENSE.txt)
  add_custom_target(notepad_texts DEPENDS ${Y2K_NOTEPAD_TEXTS})
endif()
if(TARGET y2kpatch_exe AND ZIP)
  add_text_file(windows/README.txt "docs/windows.md;docs/FAQ.md" UTF-8)
  add_custom_target(windows_readme DEPENDS windows/README.txt)
  add_zip_package(windows_package y2kpatch-${PROJECT_VERSION}-win32.zip
    FILES ${Y2KPATCH_EXE} ${Y2KUNDO_EXE} ${Y2K_NOTEPAD_TEXTS}
      ${CMAKE_CURRENT_BINARY_DIR}/windows/README.txt
    DEPENDS y2kpatch_exe y2kundo_exe notepad_texts windows_readme)
endif()
if(TARGET y2kpatch_html AND ZIP)
  add_text_file(web/README.txt "docs/browser.md;docs/FAQ.md" UTF-8)
  add_custom_target(web_readme DEPENDS web/README.txt)
  add_zip_package(web_package y2kpatch-${PROJECT_VERSION}-web.zip
    FILES ${Y2KPATCH_HTML} ${Y2KUNDO_HTML} ${Y2K_NOTEPAD_TEXTS}
      ${CMAKE_CURRENT_BINARY_DIR}/web/README.txt
    DEPENDS y2kpatch_html y2kundo_html notepad_texts web_readme)
endif()

# The English page on Linux, in the tarballs and under the prefix.
add_text_file(linux-package/README.md "docs/linux.md;docs/FAQ.md" LF)
add_custom_target(linux_readme ALL DEPENDS linux-package/README.md)
set(Y2K_LINUX_README ${CMAKE_CURRENT_BINARY_DIR}/linux-package/README.md)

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
      -DREADME=${Y2K_LINUX_README} -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
      -P ${PROJECT_SOURCE_DIR}/cmake/scripts/tarball.cmake
    DEPENDS ${programs} ${Y2K_LINUX_MANUALS} docs/LIESMICH.txt
      ${Y2K_LINUX_README} LICENSE cmake/scripts/tarball.cmake
    VERBATIM)
  add_custom_target(linux_package_${machine} ALL DEPENDS ${folder}.tar.gz)
  add_dependencies(linux_package_${machine} ${Y2K_STATIC_TARGETS_${machine}}
    linux_readme)
  record_package(${folder}.tar.gz linux_package_${machine})
endforeach()

# A checksum of every package, beside them, for those who download one:
# sha256sum -c SHA256SUMS. Called once every package is known.
function(add_package_checksums)
  get_property(names GLOBAL PROPERTY Y2K_PACKAGES)
  get_property(targets GLOBAL PROPERTY Y2K_PACKAGE_TARGETS)
  if(NOT names)
    return()
  endif()
  list(TRANSFORM names PREPEND ${CMAKE_CURRENT_BINARY_DIR}/
    OUTPUT_VARIABLE packages)
  add_custom_command(OUTPUT SHA256SUMS
    COMMAND ${CMAKE_COMMAND} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/SHA256SUMS
      "-DFILES=${packages}" -P ${PROJECT_SOURCE_DIR}/cmake/scripts/checksums.cmake
    DEPENDS ${packages} cmake/scripts/checksums.cmake
    VERBATIM)
  add_custom_target(checksums ALL DEPENDS SHA256SUMS)
  add_dependencies(checksums ${targets})
endfunction()

install(CODE "
  set(Y2K_MANUALS \"${PROJECT_SOURCE_DIR}/docs/y2kpatch.1.in;${PROJECT_SOURCE_DIR}/docs/y2kundo.1.in\")
  set(Y2K_BINARY_DIR \"${PROJECT_BINARY_DIR}\")
  set(Y2K_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
  set(Y2K_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/scripts/install_manual.cmake\")")
install(FILES docs/LIESMICH.txt ${Y2K_LINUX_README}
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

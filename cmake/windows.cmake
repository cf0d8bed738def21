# The Windows console program, built by mingw-w64 where it is found: one
# 32-bit program, which runs on 32-bit and 64-bit Windows and on Windows on
# ARM, from Windows 7 on; linked statically: no DLLs but the system's.
find_program(MINGW_I686_CXX NAMES i686-w64-mingw32-g++-posix
  i686-w64-mingw32-g++-win32 i686-w64-mingw32-g++)
find_program(MINGW_WINDRES i686-w64-mingw32-windres)
find_program(MINGW_OBJDUMP i686-w64-mingw32-objdump)
find_program(MINGW_OBJCOPY i686-w64-mingw32-objcopy)
if(NOT MINGW_I686_CXX OR NOT MINGW_WINDRES)
  message(STATUS "no i686 mingw-w64 g++ and windres found: skipping y2kpatch.exe")
  return()
endif()

# Windows 7's API and no newer; no time stamp in the header, so that two
# builds give the same bytes.
set(WINDOWS_CXX_FLAGS -std=c++20 -Os -Wall -Wextra ${Y2K_LEAN_CXX_FLAGS}
  -D_WIN32_WINNT=0x0601 -DWINVER=0x0601 -Isrc/core -Isrc/windows)
if(Y2K_WERROR)
  list(APPEND WINDOWS_CXX_FLAGS -Werror)
endif()
set(WINDOWS_LINK_FLAGS -static -s -Xlinker --no-insert-timestamp)

# A program's manifest and resources, with its name and description;
# sets Y2K_RC_<program> to the resource script.
function(configure_windows_resources program description)
  set(Y2K_PROGRAM ${program})
  set(Y2K_DESCRIPTION ${description})
  set(Y2K_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/windows/${program}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/src/windows/program.manifest.in
    ${Y2K_MANIFEST} @ONLY)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/windows/${program}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/src/windows/program.rc.in ${rc} @ONLY)
  set(Y2K_RC_${program} ${rc} PARENT_SCOPE)
endfunction()
configure_windows_resources(y2kpatch "Y2K-Patch für VELK 1.63c")
configure_windows_resources(y2kundo "Rücknahme des Y2K-Patches für VELK 1.63c")

# Builds program as exe from its resources (windres) and its sources, and
# touches stamp, on which what needs the program depends: CMake would take
# a dependency on a file named y2kpatch.exe for one on the target y2kpatch.
function(add_windows_program target program exe stamp)
  set(rc ${Y2K_RC_${program}})
  set(resources ${exe}.res.o)
  get_filename_component(folder ${exe} DIRECTORY)
  y2k_program_sources(sources ${program} windows)
  y2k_compile_objects(objects ${folder}/objects/windows/${program}
    COMPILER ${MINGW_I686_CXX} FLAGS ${WINDOWS_CXX_FLAGS} SOURCES ${sources}
    COMMENT "for ${program}.exe")
  add_custom_command(OUTPUT ${exe} ${stamp}
    COMMAND ${MINGW_WINDRES} -c 65001 -O coff -i ${rc} -o ${resources}
    COMMAND ${MINGW_I686_CXX} ${WINDOWS_LINK_FLAGS} -o ${exe} ${objects}
      ${resources}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${resources}
    COMMAND ${CMAKE_COMMAND} -DFILE=${exe}
      -P ${PROJECT_SOURCE_DIR}/cmake/scripts/print_size.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${objects} ${rc}
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()

foreach(program ${Y2K_PROGRAMS})
  string(TOUPPER ${program} name)
  set(${name}_EXE ${CMAKE_CURRENT_BINARY_DIR}/${program}.exe)
  set(${name}_EXE_STAMP ${CMAKE_CURRENT_BINARY_DIR}/${program}_exe.stamp)
  add_windows_program(${program}_exe ${program} ${${name}_EXE}
    ${${name}_EXE_STAMP})
endforeach()

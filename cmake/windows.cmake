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

# The Windows platform both programs share, and each one's main.
set(WINDOWS_SOURCES
  src/windows/console.cpp
  src/windows/files.cpp
  src/windows/keyboard.cpp
  src/windows/program.cpp
  src/windows/screen.cpp
  src/windows/standard_output.cpp)
set(WINDOWS_PATCH_SOURCES ${CORE_SOURCES} ${PATCH_SOURCES} ${WINDOWS_SOURCES}
  src/windows/main.cpp)
set(WINDOWS_UNDO_SOURCES ${CORE_SOURCES} ${UNDO_SOURCES} ${WINDOWS_SOURCES}
  src/windows/undo_main.cpp)
file(GLOB WINDOWS_HEADERS src/core/*.h src/windows/*.h)
# Windows 7's API and no newer; no time stamp in the header, so that two
# builds give the same bytes.
set(WINDOWS_CXX_FLAGS -std=c++20 -Os -Wall -Wextra ${Y2K_LEAN_CXX_FLAGS}
  -D_WIN32_WINNT=0x0601 -DWINVER=0x0601
  -static -s -Xlinker --no-insert-timestamp)
if(Y2K_WERROR)
  list(APPEND WINDOWS_CXX_FLAGS -Werror)
endif()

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

# Builds exe from its resources (windres) and the sources, and touches
# stamp, on which what needs the program depends: CMake would take a
# dependency on a file named y2kpatch.exe for one on the target y2kpatch.
function(add_windows_program target exe stamp rc)
  set(resources ${exe}.res.o)
  # Named as from the checkout, where the compiler runs, so that the build
  # folder is nowhere in the program.
  list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  get_filename_component(folder ${exe} DIRECTORY)
  add_custom_command(OUTPUT ${exe} ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${MINGW_WINDRES} -c 65001 -O coff -i ${rc} -o ${resources}
    COMMAND ${MINGW_I686_CXX} ${WINDOWS_CXX_FLAGS} -Isrc/core -o ${exe}
      ${ARGN} ${resources}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${resources}
    COMMAND ${CMAKE_COMMAND} -DFILE=${exe}
      -P ${PROJECT_SOURCE_DIR}/cmake/print_size.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${WINDOWS_HEADERS} ${rc}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()

set(Y2KPATCH_EXE ${CMAKE_CURRENT_BINARY_DIR}/y2kpatch.exe)
set(Y2KPATCH_EXE_STAMP ${CMAKE_CURRENT_BINARY_DIR}/y2kpatch_exe.stamp)
add_windows_program(y2kpatch_exe ${Y2KPATCH_EXE} ${Y2KPATCH_EXE_STAMP}
  ${Y2K_RC_y2kpatch} ${WINDOWS_PATCH_SOURCES})
set(Y2KUNDO_EXE ${CMAKE_CURRENT_BINARY_DIR}/y2kundo.exe)
set(Y2KUNDO_EXE_STAMP ${CMAKE_CURRENT_BINARY_DIR}/y2kundo_exe.stamp)
add_windows_program(y2kundo_exe ${Y2KUNDO_EXE} ${Y2KUNDO_EXE_STAMP}
  ${Y2K_RC_y2kundo} ${WINDOWS_UNDO_SOURCES})

# The Windows console program, built by mingw-w64 where it is found, and
# linked statically: no DLLs but the system's.
find_program(MINGW_CXX NAMES x86_64-w64-mingw32-g++-posix
  x86_64-w64-mingw32-g++-win32 x86_64-w64-mingw32-g++)
if(NOT MINGW_CXX)
  message(STATUS "no mingw-w64 g++ found: skipping y2kpatch.exe")
  return()
endif()

set(WINDOWS_SOURCES
  src/windows/console.cpp
  src/windows/files.cpp
  src/windows/keyboard.cpp
  src/windows/main.cpp
  src/windows/screen.cpp
  src/windows/standard_output.cpp)
file(GLOB WINDOWS_HEADERS src/core/*.h src/windows/*.h)
# No time stamp in the header, so that two builds give the same bytes.
set(WINDOWS_CXX_FLAGS -std=c++20 -Os -Wall -Wextra -fno-exceptions -fno-rtti
  -static -s -Wl,--no-insert-timestamp)
if(Y2K_WERROR)
  list(APPEND WINDOWS_CXX_FLAGS -Werror)
endif()

set(exe ${CMAKE_CURRENT_BINARY_DIR}/y2kpatch.exe)
# CMake would take a dependency on a file named y2kpatch.exe for one on the
# target y2kpatch; what depends on the program depends on this stamp.
set(Y2KPATCH_EXE_STAMP ${CMAKE_CURRENT_BINARY_DIR}/y2kpatch_exe.stamp)
add_custom_command(OUTPUT ${exe} ${Y2KPATCH_EXE_STAMP}
  COMMAND ${MINGW_CXX} ${WINDOWS_CXX_FLAGS} -I${PROJECT_SOURCE_DIR}/src/core
    -o ${exe} ${CORE_SOURCES} ${WINDOWS_SOURCES}
  COMMAND ${CMAKE_COMMAND} -DFILE=${exe} -P ${PROJECT_SOURCE_DIR}/cmake/print_size.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${Y2KPATCH_EXE_STAMP}
  DEPENDS ${CORE_SOURCES} ${WINDOWS_SOURCES} ${WINDOWS_HEADERS}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  VERBATIM)
add_custom_target(y2kpatch_exe ALL DEPENDS ${Y2KPATCH_EXE_STAMP})
set(Y2KPATCH_EXE ${exe})

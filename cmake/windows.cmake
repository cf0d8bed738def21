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

set(WINDOWS_SOURCES
  src/windows/console.cpp
  src/windows/files.cpp
  src/windows/keyboard.cpp
  src/windows/main.cpp
  src/windows/screen.cpp
  src/windows/standard_output.cpp)
file(GLOB WINDOWS_HEADERS src/core/*.h src/windows/*.h)
# Windows 7's API and no newer.
set(WINDOWS_CXX_FLAGS -std=c++20 -Os -Wall -Wextra -fno-exceptions -fno-rtti
  -D_WIN32_WINNT=0x0601 -DWINVER=0x0601
  -static -s -Xlinker --no-insert-timestamp)
if(Y2K_WERROR)
  list(APPEND WINDOWS_CXX_FLAGS -Werror)
endif()

set(Y2K_MANIFEST ${PROJECT_SOURCE_DIR}/src/windows/y2kpatch.manifest)
set(rc ${CMAKE_CURRENT_BINARY_DIR}/windows/y2kpatch.rc)
configure_file(src/windows/y2kpatch.rc.in ${rc} @ONLY)

set(exe ${CMAKE_CURRENT_BINARY_DIR}/y2kpatch.exe)
# CMake would take a dependency on a file named y2kpatch.exe for one on the
# target y2kpatch; what depends on the program depends on this stamp.
set(Y2KPATCH_EXE_STAMP ${CMAKE_CURRENT_BINARY_DIR}/y2kpatch_exe.stamp)
# Lists go to the script with commas, which a list variable keeps whole;
# the test that builds the program a second time takes the same arguments.
string(REPLACE ";" "," sources "${CORE_SOURCES};${WINDOWS_SOURCES}")
string(REPLACE ";" "," flags "${WINDOWS_CXX_FLAGS}")
set(Y2K_WINDOWS_BUILD
  -DCXX=${MINGW_I686_CXX} -DWINDRES=${MINGW_WINDRES} -DRC=${rc}
  -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DSOURCES=${sources} -DFLAGS=${flags}
  -P ${PROJECT_SOURCE_DIR}/cmake/windows_program.cmake)
add_custom_command(OUTPUT ${exe} ${Y2KPATCH_EXE_STAMP}
  COMMAND ${CMAKE_COMMAND} -DOUT=${exe} ${Y2K_WINDOWS_BUILD}
  COMMAND ${CMAKE_COMMAND} -DFILE=${exe} -P ${PROJECT_SOURCE_DIR}/cmake/print_size.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${Y2KPATCH_EXE_STAMP}
  DEPENDS ${CORE_SOURCES} ${WINDOWS_SOURCES} ${WINDOWS_HEADERS} ${rc}
    ${Y2K_MANIFEST} cmake/windows_program.cmake
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  VERBATIM)
add_custom_target(y2kpatch_exe ALL DEPENDS ${Y2KPATCH_EXE_STAMP})
set(Y2KPATCH_EXE ${exe})

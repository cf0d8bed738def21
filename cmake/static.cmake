# y2kpatch for any Linux: linked statically against musl, so that it needs
# no C library of a given version. The host sources need no C++ runtime,
# so g++ compiles them against musl's headers alone and musl-gcc links.
find_program(MUSL_GCC musl-gcc)
find_path(MUSL_INCLUDE_DIR stdio.h
  PATHS /usr/include/${CMAKE_SYSTEM_PROCESSOR}-linux-musl /usr/lib/musl/include
  NO_DEFAULT_PATH)
if(NOT MUSL_GCC OR NOT MUSL_INCLUDE_DIR)
  message(STATUS "musl not found (Debian: musl-tools): skipping the static y2kpatch")
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(STATUS "the static y2kpatch is compiled by g++: skipping it")
  return()
endif()
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include
  OUTPUT_VARIABLE gcc_include OUTPUT_STRIP_TRAILING_WHITESPACE)

add_library(y2kpatch_static_objects OBJECT ${CORE_SOURCES} ${PATCH_SOURCES}
  ${HOST_SOURCES} ${HOST_PATCH_MAIN})
target_compile_options(y2kpatch_static_objects PRIVATE
  -nostdinc "SHELL:-isystem ${MUSL_INCLUDE_DIR}" "SHELL:-isystem ${gcc_include}"
  ${Y2K_LEAN_CXX_FLAGS} -fno-threadsafe-statics
  -ffunction-sections -fdata-sections)

set(static_program ${CMAKE_CURRENT_BINARY_DIR}/static/y2kpatch)
add_custom_command(OUTPUT ${static_program}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/static
  COMMAND ${MUSL_GCC} -static -s -Wl,--gc-sections,--build-id=none
    -o ${static_program} $<TARGET_OBJECTS:y2kpatch_static_objects>
  COMMAND ${CMAKE_COMMAND} -DFILE=${static_program}
    -P ${PROJECT_SOURCE_DIR}/cmake/print_size.cmake
  DEPENDS $<TARGET_OBJECTS:y2kpatch_static_objects>
  COMMAND_EXPAND_LISTS
  VERBATIM)
add_custom_target(y2kpatch_static ALL DEPENDS ${static_program})
add_dependencies(y2kpatch_static y2kpatch_static_objects)
set(Y2KPATCH_STATIC ${static_program})

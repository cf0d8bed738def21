# The programs for any Linux: linked statically against musl, so that they
# need no C library of a given version; for this machine and, through
# Debian's cross compilers, for 64-bit and 32-bit ARM. The host sources need
# no C++ runtime, so g++ compiles them against musl's headers alone and
# musl's gcc wrapper links.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(STATUS "the static programs are compiled by g++: skipping them")
  return()
endif()

# The programs built so (and docs/NAME.1.in, each one's manual page, for
# the tarballs).
set(Y2K_STATIC_PROGRAMS ${Y2K_PROGRAMS})

# The other machines: g++, musl's gcc wrapper and headers (Debian:
# g++-aarch64-linux-gnu and musl-dev:arm64, g++-arm-linux-gnueabihf and
# musl-dev:armhf), and the qemu-user that runs the tests there. armhf is
# ARMv7 with VFP, as Debian's compiler makes it.
set(Y2K_CROSS_MACHINES aarch64 armhf)
set(Y2K_CROSS_aarch64
  aarch64-linux-gnu-g++ aarch64-linux-musl-gcc aarch64-linux-musl qemu-aarch64)
set(Y2K_CROSS_armhf
  arm-linux-gnueabihf-g++ arm-linux-musleabihf-gcc arm-linux-musleabihf qemu-arm)

# One recipe for every machine: the project's flags for its build type,
# and the lean ones; named as from the checkout, where the compiler runs,
# so that the build folder is nowhere in a program. CXXFLAGS are for the
# compiler they were given with, so the cross compilers go without.
get_directory_property(Y2K_STATIC_OPTIONS COMPILE_OPTIONS)
string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
separate_arguments(Y2K_STATIC_CXX_FLAGS UNIX_COMMAND
  "${CMAKE_CXX_FLAGS_${build_type}}")
list(APPEND Y2K_STATIC_CXX_FLAGS ${Y2K_STATIC_OPTIONS} ${Y2K_LEAN_CXX_FLAGS}
  -fno-threadsafe-statics -ffunction-sections -fdata-sections -std=c++20)
separate_arguments(Y2K_CXXFLAGS UNIX_COMMAND "${CMAKE_CXX_FLAGS}")

# Builds the static PROGRAM for machine into folder, as target, with cxx
# against the musl headers in include, linked by musl_gcc.
function(add_static_program target program machine folder cxx musl_gcc include)
  execute_process(COMMAND ${cxx} -print-file-name=include
    OUTPUT_VARIABLE gcc_include OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(output ${folder}/${program})
  set(flags ${Y2K_STATIC_CXX_FLAGS})
  if(cxx STREQUAL CMAKE_CXX_COMPILER)
    list(PREPEND flags ${Y2K_CXXFLAGS})
  endif()
  y2k_program_sources(sources ${program} host)
  y2k_compile_objects(objects ${folder}/objects/${program}
    COMPILER ${cxx}
    FLAGS ${flags} -Isrc/core -Isrc/host
      -nostdinc -isystem ${include} -isystem ${gcc_include}
    SOURCES ${sources}
    COMMENT "for the static ${program} (${machine})")
  add_custom_command(OUTPUT ${output}
    COMMAND ${musl_gcc} -static -s -Wl,--gc-sections,--build-id=none
      -o ${output} ${objects}
    COMMAND ${CMAKE_COMMAND} -DFILE=${output}
      -P ${PROJECT_SOURCE_DIR}/cmake/scripts/print_size.cmake
    DEPENDS ${objects}
    COMMENT "Linking the static ${program} (${machine})"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

# Every program for one machine, in folder; records the machine in
# Y2K_STATIC_MACHINES with its folder, its targets and its qemu.
function(add_static_machine machine folder cxx musl_gcc include qemu)
  set(targets "")
  foreach(program ${Y2K_STATIC_PROGRAMS})
    if(machine STREQUAL CMAKE_SYSTEM_PROCESSOR)
      set(target ${program}_static)
    else()
      set(target ${program}_static_${machine})
    endif()
    add_static_program(${target} ${program} ${machine} ${folder}
      ${cxx} ${musl_gcc} ${include})
    list(APPEND targets ${target})
  endforeach()
  set(Y2K_STATIC_MACHINES ${Y2K_STATIC_MACHINES} ${machine} PARENT_SCOPE)
  set(Y2K_STATIC_FOLDER_${machine} ${folder} PARENT_SCOPE)
  set(Y2K_STATIC_TARGETS_${machine} ${targets} PARENT_SCOPE)
  set(Y2K_STATIC_QEMU_${machine} ${qemu} PARENT_SCOPE)
endfunction()

set(Y2K_STATIC_MACHINES "")
find_program(MUSL_GCC musl-gcc)
find_path(MUSL_INCLUDE_DIR stdio.h
  PATHS /usr/include/${CMAKE_SYSTEM_PROCESSOR}-linux-musl /usr/lib/musl/include
  NO_DEFAULT_PATH)
if(MUSL_GCC AND MUSL_INCLUDE_DIR)
  add_static_machine(${CMAKE_SYSTEM_PROCESSOR} ${CMAKE_CURRENT_BINARY_DIR}/static
    ${CMAKE_CXX_COMPILER} ${MUSL_GCC} ${MUSL_INCLUDE_DIR} "")
  set(Y2KPATCH_STATIC ${CMAKE_CURRENT_BINARY_DIR}/static/y2kpatch)
  set(Y2KUNDO_STATIC ${CMAKE_CURRENT_BINARY_DIR}/static/y2kundo)
else()
  message(STATUS "musl not found (Debian: musl-tools): skipping the static programs")
endif()

foreach(machine ${Y2K_CROSS_MACHINES})
  if(machine STREQUAL CMAKE_SYSTEM_PROCESSOR)
    continue()
  endif()
  list(GET Y2K_CROSS_${machine} 0 cxx)
  list(GET Y2K_CROSS_${machine} 1 musl_gcc)
  list(GET Y2K_CROSS_${machine} 2 triplet)
  list(GET Y2K_CROSS_${machine} 3 qemu)
  find_program(Y2K_CXX_${machine} ${cxx})
  find_program(Y2K_MUSL_GCC_${machine} ${musl_gcc})
  find_path(Y2K_MUSL_INCLUDE_${machine} stdio.h PATHS /usr/include/${triplet}
    NO_DEFAULT_PATH)
  if(NOT Y2K_CXX_${machine} OR NOT Y2K_MUSL_GCC_${machine}
      OR NOT Y2K_MUSL_INCLUDE_${machine})
    message(STATUS "no ${cxx} and ${musl_gcc} with musl's headers found "
      "(scripts/install-build-deps installs them): skipping the static programs for ${machine}")
    continue()
  endif()
  find_program(Y2K_QEMU_${machine} ${qemu})
  add_static_machine(${machine} ${CMAKE_CURRENT_BINARY_DIR}/static-${machine}
    ${Y2K_CXX_${machine}} ${Y2K_MUSL_GCC_${machine}}
    ${Y2K_MUSL_INCLUDE_${machine}} "${Y2K_QEMU_${machine}}")
endforeach()

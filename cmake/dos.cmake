# The DOS program, built by the machine's own g++ and ld for 16-bit real
# mode. The core is compiled that way on every build, which also keeps the
# seam honest.
include(CheckCXXSourceCompiles)

set(DOS_CXX_FLAGS -m16 -march=i386 -mregparm=3 -fomit-frame-pointer -malign-data=abi
  -ffreestanding ${Y2K_LEAN_CXX_FLAGS}
  -fno-pic -fno-asynchronous-unwind-tables -fno-stack-protector
  -fno-tree-loop-distribute-patterns -mpreferred-stack-boundary=2
  -ffunction-sections -fdata-sections -flto
  -nostdlib -Oz)

# Only GCC makes real-mode code with these flags, and only an ELF linker
# takes dos.ld; a program linked by the script is the proof of both.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(STATUS "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER} cannot build "
    "the DOS program (it takes GCC with -m16): skipping Y2KPATCH.COM")
  return()
endif()
list(JOIN DOS_CXX_FLAGS " " CMAKE_REQUIRED_FLAGS)
set(CMAKE_REQUIRED_LINK_OPTIONS -static -no-pie
  -Wl,--gc-sections,--build-id=none,-T,${PROJECT_SOURCE_DIR}/src/dos/dos.ld)
check_cxx_source_compiles("extern \"C\" void _start() {}" Y2K_CAN_BUILD_DOS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
unset(CMAKE_REQUIRED_FLAGS)

if(NOT Y2K_CAN_BUILD_DOS)
  message(STATUS "${CMAKE_CXX_COMPILER} cannot make 16-bit code with an ELF "
    "linker: skipping Y2KPATCH.COM")
  return()
endif()

set(CMAKE_ASM_COMPILER ${CMAKE_CXX_COMPILER})
enable_language(ASM)

function(add_dos_objects name)
  add_library(${name} OBJECT ${ARGN})
  target_compile_options(${name} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:${DOS_CXX_FLAGS}>
    $<$<COMPILE_LANGUAGE:ASM>:-m16>)
endfunction()

# Links object libraries into a flat .COM image and prints its size.
function(add_com_program target file)
  set(objects "")
  foreach(library ${ARGN})
    list(APPEND objects $<TARGET_OBJECTS:${library}>)
  endforeach()
  set(script ${PROJECT_SOURCE_DIR}/src/dos/dos.ld)
  add_custom_command(OUTPUT ${file}
    COMMAND ${CMAKE_CXX_COMPILER} ${DOS_CXX_FLAGS} -static -no-pie
      -Wl,--gc-sections,--build-id=none,-z,noexecstack,--no-warn-rwx-segments
      -Wl,-T,${script} -o ${file}.elf ${objects}
    COMMAND ${CMAKE_OBJCOPY} -O binary ${file}.elf ${file}
    COMMAND ${CMAKE_COMMAND} -DFILE=${file} -P ${PROJECT_SOURCE_DIR}/cmake/scripts/print_size.cmake
    DEPENDS ${objects} ${script}
    COMMAND_EXPAND_LISTS
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${file})
  add_dependencies(${target} ${ARGN})
endfunction()

# What every DOS program of ours has, the test runner too.
add_dos_objects(y2k_dos_base
  src/dos/startup.S
  src/dos/interrupt.S
  src/dos/bios.cpp
  src/dos/dos.cpp
  src/dos/libc.cpp
  src/dos/start.cpp)

# Each program: the base, and its sources for the DOS room.
foreach(program ${Y2K_PROGRAMS})
  y2k_program_sources(sources ${program} dos)
  add_dos_objects(y2k_dos_${program} ${sources})
  target_include_directories(y2k_dos_${program} PRIVATE src/core src/dos)
  string(TOUPPER ${program} name)
  add_com_program(${program}_com ${name}.COM y2k_dos_base y2k_dos_${program})
  set(${name}_COM ${CMAKE_CURRENT_BINARY_DIR}/${name}.COM)
endforeach()

# What each program is made of, in the one place that says it: the core
# both programs share, the program's routine in the core, the room of its
# platform (src/ROOM) and the program's main there. Every build of a
# program, whatever its compiler, takes its list from here; each room also
# holds the look.h that the core's seam includes, so a build compiles with
# src/core and src/ROOM on its include path.

set(Y2K_PROGRAMS y2kpatch y2kundo)

# The core's sources that both programs share, and each program's routine.
set(Y2K_CORE_SOURCES answer.cpp channels.cpp run.cpp site.cpp)
set(Y2K_CORE_SOURCES_y2kpatch main_routine.cpp patchit.cpp)
set(Y2K_CORE_SOURCES_y2kundo undo.cpp)

# Each room's sources but its mains, and each program's main in any room.
set(Y2K_ROOM_SOURCES_host charset.cpp keyboard.cpp files.cpp program.cpp
  screen.cpp standard_output.cpp signals.cpp terminal.cpp)
# What every DOS program has, the test's runner too, is dos.cmake's
# y2k_dos_base.
set(Y2K_ROOM_SOURCES_dos files.cpp keyboard.cpp program.cpp screen.cpp
  standard_output.cpp)
set(Y2K_ROOM_SOURCES_windows console.cpp files.cpp keyboard.cpp program.cpp
  screen.cpp standard_output.cpp)
set(Y2K_ROOM_SOURCES_web charset.cpp files.cpp heap.cpp keyboard.cpp screen.cpp
  standard_output.cpp)
set(Y2K_MAIN_y2kpatch main.cpp)
set(Y2K_MAIN_y2kundo undo_main.cpp)

# Sets out to the core's sources, with the routines of the programs given
# (all of them where none is).
function(y2k_core_sources out)
  set(programs ${ARGN})
  if(NOT programs)
    set(programs ${Y2K_PROGRAMS})
  endif()
  set(sources ${Y2K_CORE_SOURCES})
  foreach(program ${programs})
    if(NOT DEFINED Y2K_CORE_SOURCES_${program})
      message(FATAL_ERROR "no program ${program}")
    endif()
    list(APPEND sources ${Y2K_CORE_SOURCES_${program}})
  endforeach()
  list(TRANSFORM sources PREPEND src/core/)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Sets out to program's sources for the platform of room (host, dos,
# windows, web), relative to the checkout.
function(y2k_program_sources out program room)
  if(NOT DEFINED Y2K_ROOM_SOURCES_${room})
    message(FATAL_ERROR "no room src/${room}")
  endif()
  set(files ${Y2K_ROOM_SOURCES_${room}} ${Y2K_MAIN_${program}})
  list(TRANSFORM files PREPEND src/${room}/)
  y2k_core_sources(core ${program})
  set(${out} ${core} ${files} PARENT_SCOPE)
endfunction()

# Compiles sources (relative to the checkout) one by one with a compiler
# CMake does not drive, into objects under folder, each with the header
# dependencies the compiler writes (with whole paths, which make reads as
# they stand); sets out to the objects. The checkout's path is mapped away,
# so that it is nowhere in a program and two checkouts build the same
# bytes. FLAGS name the project's folders from the checkout (-Isrc/core).
# Usage: y2k_compile_objects(out folder COMPILER command... FLAGS ...
#   SOURCES ... [COMMENT text])
function(y2k_compile_objects out folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "COMMENT" "COMPILER;FLAGS;SOURCES")
  list(TRANSFORM arg_FLAGS REPLACE "^-I(src/)" "-I${PROJECT_SOURCE_DIR}/\\1"
    OUTPUT_VARIABLE flags)
  set(objects "")
  foreach(source ${arg_SOURCES})
    set(object ${folder}/${source}.o)
    get_filename_component(object_folder ${object} DIRECTORY)
    add_custom_command(OUTPUT ${object}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${object_folder}
      COMMAND ${arg_COMPILER} ${flags}
        -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
        -MD -MF ${object}.d -c ${PROJECT_SOURCE_DIR}/${source} -o ${object}
      DEPENDS ${PROJECT_SOURCE_DIR}/${source}
      DEPFILE ${object}.d
      COMMENT "Building ${source} ${arg_COMMENT}"
      COMMAND_EXPAND_LISTS
      VERBATIM)
    list(APPEND objects ${object})
  endforeach()
  set(${out} ${objects} PARENT_SCOPE)
endfunction()

# The programs for POSIX terminals, built by CMake's own compiler. They
# need nothing of the C++ runtime, so where the linker can leave out what
# is not used, only the C library is loaded at start.
include(CheckLinkerFlag)
check_linker_flag(CXX -Wl,--as-needed Y2K_HAVE_AS_NEEDED)

# Builds program for the terminal as target.
function(add_host_program target program)
  y2k_program_sources(sources ${program} host)
  list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/core
    ${PROJECT_SOURCE_DIR}/src/host)
  target_compile_options(${target} PRIVATE ${Y2K_LEAN_CXX_FLAGS})
  if(Y2K_HAVE_AS_NEEDED)
    target_link_options(${target} PRIVATE -Wl,--as-needed)
  endif()
endfunction()

foreach(program ${Y2K_PROGRAMS})
  add_host_program(${program} ${program})
endforeach()
install(TARGETS ${Y2K_PROGRAMS} RUNTIME DESTINATION bin)

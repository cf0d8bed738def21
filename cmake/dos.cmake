# The core must also build freestanding for 16-bit real mode, where the DOS
# program runs; compiling it that way on every build keeps the seam honest.
include(CheckCXXSourceCompiles)

set(DOS_CXX_FLAGS -m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti
  -fno-pic -fno-asynchronous-unwind-tables -fno-stack-protector -nostdlib -Os)

# Only compiled, never linked: a hosted 16-bit C library is not needed.
set(CMAKE_REQUIRED_FLAGS "-m16 -march=i386 -ffreestanding")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
check_cxx_source_compiles("int f() { return 0; }" Y2K_HAVE_M16)
unset(CMAKE_TRY_COMPILE_TARGET_TYPE)
unset(CMAKE_REQUIRED_FLAGS)

if(Y2K_HAVE_M16)
  add_library(y2k_core_dos OBJECT ${CORE_SOURCES})
  target_compile_options(y2k_core_dos PRIVATE ${DOS_CXX_FLAGS})
else()
  message(STATUS "${CMAKE_CXX_COMPILER} cannot target -m16: skipping the DOS build")
endif()

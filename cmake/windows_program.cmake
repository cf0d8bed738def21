# Builds y2kpatch.exe: its resources by windres, then the program, linked
# statically, with no time stamp in its header, so that two builds give the
# same bytes.
# Run as: cmake -DCXX=... -DWINDRES=... -DRC=... -DOUT=... -DSOURCE_DIR=...
#   -DSOURCES=a,b -DFLAGS=-Os,-s -P windows_program.cmake
string(REPLACE "," ";" SOURCES "${SOURCES}")
string(REPLACE "," ";" FLAGS "${FLAGS}")
set(resources ${OUT}.res.o)
execute_process(COMMAND ${WINDRES} -c 65001 -O coff -i ${RC} -o ${resources}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${WINDRES} could not compile ${RC}")
endif()
execute_process(COMMAND ${CXX} ${FLAGS} -I${SOURCE_DIR}/src/core -o ${OUT}
    ${SOURCES} ${resources}
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE failed)
file(REMOVE ${resources})
if(failed)
  message(FATAL_ERROR "${CXX} could not build ${OUT}")
endif()

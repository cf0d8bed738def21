# Makes a zip with Info-ZIP that old tools read: no extra fields, no folder
# entries, sizes in the local headers, at most PKZIP 2.0 to extract; with
# DOS_FORM, in its DOS form too (8.3 names, DOS attributes). Every entry
# carries the release's time (release_time.cmake).
# Run as: cmake -DZIP=... -DOUT=... -DFILES="a;b" -DSTAGING=... [-DDOS_FORM=ON]
#   -P zip.cmake
include(${CMAKE_CURRENT_LIST_DIR}/release_time.cmake)

file(REMOVE_RECURSE ${STAGING})
file(MAKE_DIRECTORY ${STAGING})
set(names "")
foreach(file ${FILES})
  get_filename_component(name ${file} NAME)
  file(COPY_FILE ${file} ${STAGING}/${name})
  list(APPEND names ${name})
endforeach()
execute_process(COMMAND touch -d ${release_time} ${names}
  WORKING_DIRECTORY ${STAGING} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot set the time of the zip's files")
endif()
file(REMOVE ${OUT})
set(form "")
if(DOS_FORM)
  set(form -k)
endif()
execute_process(COMMAND ${ZIP} -q ${form} -X -D -9 ${OUT} ${names}
  WORKING_DIRECTORY ${STAGING} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "zip could not make ${OUT}")
endif()

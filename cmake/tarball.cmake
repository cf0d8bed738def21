# Makes the tarball of the static y2kpatch: one folder holding a prefix's
# tree (bin, share/man/man1, share/doc/y2kpatch), with one owner and mode
# and the release's time (release_time.cmake) on every entry.
# Run as: cmake -DOUT=... -DSTAGING=... -DFOLDER=... -DPROGRAM=...
#   -DMANUAL=... -DLIESMICH=... -DLICENSE=... -P tarball.cmake
include(${CMAKE_CURRENT_LIST_DIR}/release_time.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/gzip_manual.cmake)

set(tree ${STAGING}/${FOLDER})
file(REMOVE_RECURSE ${STAGING})
file(MAKE_DIRECTORY ${tree}/bin ${tree}/share/man/man1 ${tree}/share/doc/y2kpatch)
file(COPY_FILE ${PROGRAM} ${tree}/bin/y2kpatch)
file(COPY_FILE ${MANUAL} ${tree}/share/man/man1/y2kpatch.1)
file(COPY_FILE ${LIESMICH} ${tree}/share/doc/y2kpatch/LIESMICH.txt)
file(COPY_FILE ${LICENSE} ${tree}/share/doc/y2kpatch/copyright)
gzip_manual(${tree}/share/man/man1/y2kpatch.1)

file(REMOVE ${OUT})
execute_process(
  COMMAND tar --sort=name --mtime=${release_time} --owner=0 --group=0
    --numeric-owner --mode=u=rwX,go=rX --format=gnu -cf - ${FOLDER}
  COMMAND gzip -9n
  WORKING_DIRECTORY ${STAGING}
  OUTPUT_FILE ${OUT}
  RESULTS_VARIABLE results)
if(NOT results STREQUAL "0;0")
  file(REMOVE ${OUT})
  message(FATAL_ERROR "tar and gzip could not make ${OUT}")
endif()

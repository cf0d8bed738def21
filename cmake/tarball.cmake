# Makes the tarball of the static y2kpatch: one folder holding a prefix's
# tree (bin, share/man/man1, share/doc/y2kpatch), with one fixed time,
# owner and mode on every entry, so that two builds of one commit give the
# same bytes: SOURCE_DATE_EPOCH where set, else the release's time.
# Run as: cmake -DOUT=... -DSTAGING=... -DFOLDER=... -DPROGRAM=...
#   -DMANUAL=... -DLIESMICH=... -DLICENSE=... -P tarball.cmake
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(stamp "@$ENV{SOURCE_DATE_EPOCH}")
else()
  set(stamp "2000-01-04 22:00:00")  # the release, as its title gives it
endif()
set(ENV{TZ} UTC)

set(tree ${STAGING}/${FOLDER})
file(REMOVE_RECURSE ${STAGING})
file(MAKE_DIRECTORY ${tree}/bin ${tree}/share/man/man1 ${tree}/share/doc/y2kpatch)
file(COPY_FILE ${PROGRAM} ${tree}/bin/y2kpatch)
file(COPY_FILE ${MANUAL} ${tree}/share/man/man1/y2kpatch.1)
file(COPY_FILE ${LIESMICH} ${tree}/share/doc/y2kpatch/LIESMICH.txt)
file(COPY_FILE ${LICENSE} ${tree}/share/doc/y2kpatch/copyright)
execute_process(COMMAND gzip -9n ${tree}/share/man/man1/y2kpatch.1
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not compress the manual page")
endif()

file(REMOVE ${OUT})
execute_process(
  COMMAND tar --sort=name --mtime=${stamp} --owner=0 --group=0
    --numeric-owner --mode=u=rwX,go=rX --format=gnu -cf - ${FOLDER}
  COMMAND gzip -9n
  WORKING_DIRECTORY ${STAGING}
  OUTPUT_FILE ${OUT}
  RESULTS_VARIABLE results)
if(NOT results STREQUAL "0;0")
  file(REMOVE ${OUT})
  message(FATAL_ERROR "tar and gzip could not make ${OUT}")
endif()

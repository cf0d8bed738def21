# Makes a tarball of static programs: one folder holding a prefix's tree
# (bin, share/man/man1, share/doc/y2kpatch), with one owner and mode and the
# release's time (release_time.cmake) on every entry. It holds files only:
# an entry for a folder would, unpacked under /usr/local, give that folder
# its mode, owner and time, and put a folder in place of a link to one
# (share/man on Debian); without one, tar makes what is missing and leaves
# the rest as it is.
# Run as: cmake -DOUT=... -DSTAGING=... -DFOLDER=... -DPROGRAMS="a;b"
#   -DMANUALS="a.1;b.1" -DLIESMICH=... -DREADME=... -DLICENSE=...
#   -P tarball.cmake
include(${CMAKE_CURRENT_LIST_DIR}/release_time.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/gzip_manual.cmake)

set(tree ${STAGING}/${FOLDER})
file(REMOVE_RECURSE ${STAGING})
file(MAKE_DIRECTORY ${tree}/bin ${tree}/share/man/man1 ${tree}/share/doc/y2kpatch)
set(members "")
foreach(program ${PROGRAMS})
  get_filename_component(name ${program} NAME)
  file(COPY_FILE ${program} ${tree}/bin/${name})
  list(APPEND members ${FOLDER}/bin/${name})
endforeach()
foreach(manual ${MANUALS})
  get_filename_component(name ${manual} NAME)
  file(COPY_FILE ${manual} ${tree}/share/man/man1/${name})
  gzip_manual(${tree}/share/man/man1/${name})
  list(APPEND members ${FOLDER}/share/man/man1/${name}.gz)
endforeach()
file(COPY_FILE ${LIESMICH} ${tree}/share/doc/y2kpatch/LIESMICH.txt)
file(COPY_FILE ${README} ${tree}/share/doc/y2kpatch/README.md)
file(COPY_FILE ${LICENSE} ${tree}/share/doc/y2kpatch/copyright)
list(APPEND members ${FOLDER}/share/doc/y2kpatch/LIESMICH.txt
  ${FOLDER}/share/doc/y2kpatch/README.md ${FOLDER}/share/doc/y2kpatch/copyright)
list(SORT members COMPARE STRING)

file(REMOVE ${OUT})
execute_process(
  COMMAND tar --no-recursion --mtime=${release_time} --owner=0 --group=0
    --numeric-owner --mode=u=rwX,go=rX --format=gnu -cf - ${members}
  COMMAND gzip -9n
  WORKING_DIRECTORY ${STAGING}
  OUTPUT_FILE ${OUT}
  RESULTS_VARIABLE results)
if(NOT results STREQUAL "0;0")
  file(REMOVE ${OUT})
  message(FATAL_ERROR "tar and gzip could not make ${OUT}")
endif()

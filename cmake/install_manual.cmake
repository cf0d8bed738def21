# At install time: the manual page, naming the documentation where this
# install puts it (the prefix given to cmake --install, or the package's),
# gzipped as manual pages are installed.
set(CMAKE_INSTALL_FULL_DOCDIR "${CMAKE_INSTALL_PREFIX}/${Y2K_DOCDIR}")
set(page ${Y2K_BINARY_DIR}/install/y2kpatch.1)
configure_file(${Y2K_MANUAL} ${page} @ONLY)
include(${CMAKE_CURRENT_LIST_DIR}/gzip_manual.cmake)
gzip_manual(${page})
file(INSTALL ${page}.gz DESTINATION "${CMAKE_INSTALL_PREFIX}/${Y2K_MANDIR}/man1")

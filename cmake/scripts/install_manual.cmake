# At install time: the manual pages, naming the documentation where this
# install puts it (the prefix given to cmake --install, or the package's),
# gzipped as manual pages are installed.
include(${CMAKE_CURRENT_LIST_DIR}/gzip_manual.cmake)
set(CMAKE_INSTALL_FULL_DOCDIR "${CMAKE_INSTALL_PREFIX}/${Y2K_DOCDIR}")
foreach(manual ${Y2K_MANUALS})
  get_filename_component(name ${manual} NAME_WLE)
  set(page ${Y2K_BINARY_DIR}/install/${name})
  configure_file(${manual} ${page} @ONLY)
  gzip_manual(${page})
  file(INSTALL ${page}.gz DESTINATION "${CMAKE_INSTALL_PREFIX}/${Y2K_MANDIR}/man1")
endforeach()

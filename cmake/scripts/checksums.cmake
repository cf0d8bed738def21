# Writes SHA256SUMS as sha256sum writes it, a line for each file in the
# order of their names, so that the same packages give the same bytes.
# Run as: cmake -DOUT=... -DFILES="a;b" -P checksums.cmake
set(names "")
foreach(file ${FILES})
  get_filename_component(name ${file} NAME)
  set(path_${name} ${file})
  list(APPEND names ${name})
endforeach()
list(SORT names COMPARE STRING)
set(text "")
foreach(name ${names})
  file(SHA256 ${path_${name}} sum)
  string(APPEND text "${sum}  ${name}\n")
endforeach()
file(WRITE ${OUT} "${text}")

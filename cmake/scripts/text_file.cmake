# Turns UTF-8 texts with LF line ends into one text, a blank line between
# them, in one of three forms: for DOS (FORM=CP437, the default), CR LF in
# code page 437; for Windows (FORM=UTF-8), CR LF in UTF-8 with a byte order
# mark, by which Notepad knows it; for POSIX (FORM=LF), as they are.
# Run as: cmake -DIN="a;b" -DOUT=... [-DFORM=...] -P text_file.cmake
set(text "")
foreach(file ${IN})
  file(READ ${file} part)
  if(NOT text STREQUAL "")
    string(APPEND text "\n")
  endif()
  string(APPEND text "${part}")
endforeach()
if(FORM STREQUAL "LF")
  file(WRITE ${OUT} "${text}")
  return()
endif()
string(REPLACE "\n" "\r\n" text "${text}")
if(FORM STREQUAL "UTF-8")
  string(ASCII 239 187 191 bom)
  file(WRITE ${OUT} "${bom}${text}")
  return()
endif()
file(WRITE ${OUT}.utf8 "${text}")
execute_process(COMMAND iconv -f UTF-8 -t CP437
  INPUT_FILE ${OUT}.utf8 OUTPUT_FILE ${OUT} RESULT_VARIABLE failed)
file(REMOVE ${OUT}.utf8)
if(failed)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "${IN} has a character that code page 437 lacks")
endif()

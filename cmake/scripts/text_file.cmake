# Turns a UTF-8 text with LF line ends into a text for DOS or Windows: CR LF,
# in code page 437 (CHARSET=CP437, the default) or in UTF-8 with a byte
# order mark, by which Notepad knows it (CHARSET=UTF-8).
# Run as: cmake -DIN=... -DOUT=... [-DCHARSET=...] -P text_file.cmake
file(READ ${IN} text)
string(REPLACE "\n" "\r\n" text "${text}")
if(CHARSET STREQUAL "UTF-8")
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

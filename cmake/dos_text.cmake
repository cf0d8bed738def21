# Turns a UTF-8 text with LF line ends into a DOS text: code page 437 and
# CR LF. Run as: cmake -DIN=... -DOUT=... -P dos_text.cmake
file(READ ${IN} text)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT}.utf8 "${text}")
execute_process(COMMAND iconv -f UTF-8 -t CP437
  INPUT_FILE ${OUT}.utf8 OUTPUT_FILE ${OUT} RESULT_VARIABLE failed)
file(REMOVE ${OUT}.utf8)
if(failed)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "${IN} has a character that code page 437 lacks")
endif()

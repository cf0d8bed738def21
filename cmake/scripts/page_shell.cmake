# Writes a page's shell: src/web/page.html without its comments, which are
# for its readers, not the browser, and with the page's title, its
# program's name and its first screen (the rows the fixtures tool gives
# under SCREEN), so that the page shows its question as it is parsed,
# before its program runs.
# Usage: cmake -DSHELL=page.html -DOUT=shell -DFIXTURES=tool -DSCREEN=name
#   -DPAGE_TITLE=title -DPAGE_PROGRAM=program -P page_shell.cmake
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${FIXTURES} rows OUTPUT_VARIABLE rows
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FIXTURES} rows failed: ${status}")
endif()
string(JSON PAGE_SCREEN GET "${rows}" ${SCREEN})
string(REPLACE "&" "&amp;" PAGE_SCREEN "${PAGE_SCREEN}")
string(REPLACE "<" "&lt;" PAGE_SCREEN "${PAGE_SCREEN}")
string(REPLACE ">" "&gt;" PAGE_SCREEN "${PAGE_SCREEN}")

file(READ ${SHELL} shell)
# Each comment, HTML's and the style's, with the line end after it.
foreach(marks "<!--;-->" "/*;*/")
  list(GET marks 0 opening)
  list(GET marks 1 closing)
  string(LENGTH "${closing}" closing_length)
  while(TRUE)
    string(FIND "${shell}" "${opening}" start)
    if(start LESS 0)
      break()
    endif()
    string(SUBSTRING "${shell}" ${start} -1 rest)
    string(FIND "${rest}" "${closing}" end)
    if(end LESS 0)
      message(FATAL_ERROR "${SHELL}: a comment without its end")
    endif()
    math(EXPR end "${start} + ${end} + ${closing_length}")
    string(SUBSTRING "${shell}" ${end} 1 after)
    if(after STREQUAL "\n")
      math(EXPR end "${end} + 1")
    endif()
    string(SUBSTRING "${shell}" 0 ${start} before)
    string(SUBSTRING "${shell}" ${end} -1 rest)
    set(shell "${before}${rest}")
  endwhile()
endforeach()
string(CONFIGURE "${shell}" shell @ONLY)
file(WRITE ${OUT} "${shell}")

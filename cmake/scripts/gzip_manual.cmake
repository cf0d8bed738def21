# Compresses a manual page as manual pages are installed: no name or time
# inside, so that the bytes depend on the text alone.
function(gzip_manual page)
  execute_process(COMMAND gzip -9nf ${page} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${page}")
  endif()
endfunction()

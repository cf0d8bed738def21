// What the page's script (library.js) provides to the C++ side. The calls
// marked as waiting are asynchronous in the browser; asyncify suspends the
// program while they run, so that the core sees them return like any call.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace y2k::web {

// How a file call went; files.cpp turns it into the run-time error of the
// call that failed.
enum Outcome : int {
  done = 0,
  refused = 1,  // not opened: no permission, locked, ambiguous, gone
  failed = 2,
  quota_exceeded = 3,
  past_end = 4,
};

}  // namespace y2k::web

extern "C" {

// Row row of the screen is now text, length bytes of UTF-8.
void y2k_web_show_row(int row, const char* text, size_t length);
void y2k_web_bell();
// Waits for the one key; returns its character, 0 for a key without one.
uint32_t y2k_web_read_key();
// Text for the report below the screen, the page's standard output.
void y2k_web_write_report(const char* text, size_t length);

// Waits: asks for the folder (or the file) the first time.
int y2k_web_file_present(const char* name);
// Waits. Each of these returns an Outcome. writing is 0 for reading only.
int y2k_web_open_file(const char* name, int writing, int* handle);
int y2k_web_file_length(int handle, uint32_t* length);
// Waits.
int y2k_web_read_byte(int handle, uint32_t offset, char* byte);
// Waits.
int y2k_web_write_bytes(int handle, uint32_t offset, const char* bytes,
                        uint16_t count);
// Waits.
int y2k_web_sync_file(int handle);
// Waits.
void y2k_web_close_file(int handle);

void y2k_web_hold_interruptions(int held);
// The run is over, with this exit status.
void y2k_web_end(int status);

}  // extern "C"

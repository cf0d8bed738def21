// The target, through the page's script: the folder the user picked and the
// file in it, or a file the user chose, whose changed copy is offered as a
// download. Each outcome becomes the run-time error that DOS would give for
// the call.
#include <stdint.h>

#include "../core/errors.h"
#include "../core/platform.h"
#include "page.h"

namespace y2k::platform {
namespace {

Error write_error(int outcome) {
  if (outcome == web::done) return error::none;
  return outcome == web::quota_exceeded ? error::disk_full
                                        : error::write_failed;
}

}  // namespace

// The page's script says only whether it found the file: a folder or a
// file not chosen, or a look that failed, is absent on both pages.
Presence file_present(const char* name, Look&) {
  return y2k_web_file_present(name) != 0 ? Presence::present : Presence::absent;
}

// The page never makes a file: y2kpatch's access, which would, is read and
// write.
Error open_file(const char* name, const Look&, Access access,
                FileHandle& handle) {
  int writing = access != Access::read_only;
  return y2k_web_open_file(name, writing, &handle) == web::done
             ? error::none
             : error::cannot_open;
}

Error file_length(FileHandle handle, uint32_t& length) {
  return y2k_web_file_length(handle, &length) == web::done ? error::none
                                                           : error::read_failed;
}

Error read_byte(FileHandle handle, uint32_t offset, char& byte) {
  int outcome = y2k_web_read_byte(handle, offset, &byte);
  if (outcome == web::done) return error::none;
  return outcome == web::past_end ? error::past_end : error::read_failed;
}

Error write_bytes(FileHandle handle, uint32_t offset, const char* bytes,
                  uint16_t count) {
  return write_error(y2k_web_write_bytes(handle, offset, bytes, count));
}

Error sync_file(FileHandle handle) {
  return write_error(y2k_web_sync_file(handle));
}

void close_file(FileHandle handle) {
  y2k_web_close_file(handle);
}

// What would end the run here is the user closing the page or leaving it:
// while held, the browser asks first.
void hold_interruptions() {
  y2k_web_hold_interruptions(1);
}

void release_interruptions() {
  y2k_web_hold_interruptions(0);
}

}  // namespace y2k::platform

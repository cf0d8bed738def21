// Checks that velk1.exe is release 1.63c and turns its year text "19" into
// "20".
#include <stdint.h>

#include "channels.h"
#include "errors.h"
#include "platform.h"
#include "print.h"
#include "program.h"
#include "texts.h"

namespace y2k {
namespace {

constexpr char target_name[] = "velk1.exe";
constexpr int target_channel = 1;
constexpr uint32_t supported_length = 825619;
constexpr uint32_t first_site = 113213;
constexpr uint32_t second_site = 113214;

// Puts back the old year after a failed write or commit, so that the site
// holds "19" or "20" but never a mix such as "29". The error being
// reported is the first one; a failure here adds nothing to it.
void put_back(char& fb, char b1, char b2, int bytes_written) {
  fb = b1;
  put_record(target_channel, first_site);
  if (bytes_written < 2) return;
  fb = b2;
  put_record(target_channel, second_site);
  commit_channel(target_channel);
}

Error write_new_year(char& fb, char b1, char b2) {
  fb = '2';
  Error error = put_record(target_channel, first_site);
  if (error != error::none) return error;
  fb = '0';
  error = put_record(target_channel, second_site);
  int bytes_written = error == error::none ? 2 : 1;
  // The success line may only follow once both bytes are on the disk.
  if (error == error::none) error = commit_channel(target_channel);
  if (error != error::none) put_back(fb, b1, b2, bytes_written);
  return error;
}

Error check_and_patch() {
  Error error = open_channel(target_channel, target_name);
  if (error != error::none) return error;
  char& fb = record_buffer(target_channel);
  Text falsch = nullptr;

  uint32_t length = 0;
  error = channel_length(target_channel, length);
  if (error != error::none) return error;
  if (length != supported_length) {
    falsch = texts::wrong_version;
    print_line(falsch);
    return error::none;
  }

  error = get_record(target_channel, first_site);
  if (error != error::none) return error;
  char b1 = fb;
  error = get_record(target_channel, second_site);
  if (error != error::none) return error;
  char b2 = fb;

  if (b1 == '2' && b2 == '0') {
    print_line(texts::already_patched);
    print_line(texts::not_applied);
    print_line(texts::program_ended);
  } else if (b1 == '1' && b2 == '9') {
    print_line(texts::patching);
    // Ended between the two bytes, the run would leave "29" behind.
    platform::hold_interruptions();
    error = write_new_year(fb, b1, b2);
    platform::release_interruptions();
    if (error != error::none) return error;
    print_line(texts::patched);
  } else {
    falsch = texts::wrong_version;
    print_line(falsch);
  }
  return error::none;
}

}  // namespace

Error patchit() {
  if (platform::file_present(target_name)) {
    // A failure leaves the channel open for the end of the run to close,
    // after the report.
    Error error = check_and_patch();
    if (error != error::none) return error;
  }
  close_all_channels();
  return error::none;
}

}  // namespace y2k

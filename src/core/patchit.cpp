// Checks that velk1.exe is release 1.63c and turns its year text "19" into
// "20".
#include <stdint.h>

#include "channels.h"
#include "errors.h"
#include "platform.h"
#include "print.h"
#include "program.h"
#include "site.h"
#include "target.h"
#include "texts.h"

namespace y2k {
namespace {

constexpr int target_channel = 1;

Error check_and_patch(const platform::Look& look) {
  Error error = open_channel(target_channel, target::name, look,
                             platform::Access::read_write_or_create);
  if (error == error::no_file) return error::none;  // as if never found
  if (error != error::none) return error;
  char& fb = record_buffer(target_channel);
  Text falsch = nullptr;

  uint32_t length = 0;
  error = channel_length(target_channel, length);
  if (error != error::none) return error;
  if (length != target::supported_length) {
    falsch = texts::wrong_version;
    print_line(falsch);
    return error::none;
  }

  error = get_record(target_channel, target::first_site);
  if (error != error::none) return error;
  char b1 = fb;
  error = get_record(target_channel, target::second_site);
  if (error != error::none) return error;
  char b2 = fb;

  if (b1 == '2' && b2 == '0') {
    print_line(texts::already_patched);
    print_line(texts::not_applied);
    print_line(texts::program_ended);
  } else if (b1 == '1' && b2 == '9') {
    print_line(texts::patching);
    // Both records in one write: a kill or a power cut leaves "19" or "20".
    error =
        change_site(target_channel, target::patched, target::unpatched, length);
    if (error != error::none) return error;
    // Cut short by another process while the write waited: no release.
    print_line(length == target::supported_length ? texts::patched
                                                  : texts::wrong_version);
  } else {
    falsch = texts::wrong_version;
    print_line(falsch);
  }
  return error::none;
}

}  // namespace

Error patchit() {
  platform::Look look;
  // A failure to look counts as absent: the dialogue says nothing more,
  // and the platform has said why.
  if (platform::file_present(target::name, look) ==
      platform::Presence::present) {
    // A failure leaves the channel open for the end of the run to close,
    // after the report.
    Error error = check_and_patch(look);
    if (error != error::none) return error;
  }
  close_all_channels();
  return error::none;
}

}  // namespace y2k

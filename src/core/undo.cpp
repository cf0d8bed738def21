// y2kundo: looks at velk1.exe first, says what is at the site, and only
// where there is something to take back asks whether to put "19" there.
#include <stdint.h>

#include "answer.h"
#include "channels.h"
#include "errors.h"
#include "platform.h"
#include "print.h"
#include "program.h"
#include "site.h"
#include "target.h"
#include "texts.h"
#include "undo_texts.h"

namespace y2k {
namespace {

constexpr int target_channel = 1;

// Looks for the target, opens it as channel 1 and reads its length and,
// where that is the supported one, the pair at the site. error::no_file
// where there is none, as the presence test or the open found; a look
// that failed is an open that failed.
Error look(platform::Access access, bool& supported, target::Pair& pair) {
  platform::Look found;
  platform::Presence presence = platform::file_present(target::name, found);
  if (presence == platform::Presence::absent) return error::no_file;
  if (presence == platform::Presence::could_not_look) {
    return error::cannot_open;
  }
  Error error = open_channel(target_channel, target::name, found, access);
  if (error != error::none) return error;
  uint32_t length = 0;
  error = channel_length(target_channel, length);
  supported = length == target::supported_length;
  if (error != error::none || !supported) return error;
  char& fb = record_buffer(target_channel);
  error = get_record(target_channel, target::first_site);
  if (error != error::none) return error;
  pair[0] = fb;
  error = get_record(target_channel, target::second_site);
  pair[1] = fb;
  return error;
}

// The line that says what the site holds; none for a wrong version.
Text state_of(const target::Pair& pair) {
  if (pair[0] == '1' && pair[1] == '9') return undo_texts::not_patched;
  if (pair[0] == '2' && pair[1] == '0') return undo_texts::patched;
  // What a patch ended between its two bytes left behind, either way.
  if ((pair[0] == '2' && pair[1] == '9') || (pair[0] == '1' && pair[1] == '0'))
    return undo_texts::half_patched;
  return nullptr;
}

// After the yes: looks again, for writing, as the file may have changed
// while the question waited, and puts "19" back only where it has not.
Error put_back_the_old_year(const target::Pair& asked_about) {
  bool supported = false;
  target::Pair pair;
  Error error = look(platform::Access::read_write, supported, pair);
  if (error != error::none) return error;
  if (!supported || pair[0] != asked_about[0] || pair[1] != asked_about[1]) {
    print_line(texts::wrong_version);
    return error::none;
  }
  uint32_t length;
  error = change_site(target_channel, target::unpatched, pair, length);
  if (error != error::none) return error;
  // Cut short by another process while the write waited: no release.
  print_line(length == target::supported_length ? undo_texts::undone
                                                : texts::wrong_version);
  return error::none;
}

Error look_and_ask() {
  bool supported = false;
  target::Pair pair;
  Error error = look(platform::Access::read_only, supported, pair);
  if (error != error::none) return error;
  close_all_channels();
  Text state = supported ? state_of(pair) : nullptr;
  if (state == nullptr) {
    print_line(texts::wrong_version);
    return error::none;
  }
  print_line(state);
  if (state == undo_texts::not_patched) return error::none;

  print_line(undo_texts::question);
  print(texts::prompt);
  char a[2];
  read_answer(a);
  if (!same_text(a, "J")) {
    decline();
    return error::none;
  }
  print_line(texts::yes);
  return put_back_the_old_year(pair);
}

}  // namespace

Error undo_routine() {
  platform::clear_screen();
  print_line(undo_texts::title);
  print_line(undo_texts::backup_first);
  platform::write_line_end();
  // A failure leaves the channel open for the end of the run to close,
  // after the report.
  Error error = look_and_ask();
  // Not there, at the first look or at the look after the yes.
  if (error == error::no_file) {
    print_line(undo_texts::no_target);
    error = error::none;
  }
  if (error != error::none) return error;
  close_all_channels();
  return error::none;
}

}  // namespace y2k

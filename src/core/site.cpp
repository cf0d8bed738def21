#include "site.h"

#include "channels.h"
#include "platform.h"
#include "target.h"

namespace y2k {

Error change_site(int channel, const target::Pair& to, const target::Pair& from,
                  uint32_t& length) {
  // Ended halfway, the run would leave a pair that is neither.
  platform::hold_interruptions();
  Error error = put_record_pair(channel, target::first_site, to);
  // The success line may only follow once the bytes are on the disk, and
  // once the file they went into is still whole.
  if (error == error::none) error = commit_channel(channel);
  if (error == error::none) error = channel_length(channel, length);
  if (error != error::none) {
    put_record_pair(channel, target::first_site, from);
    commit_channel(channel);
  }
  platform::release_interruptions();
  return error;
}

}  // namespace y2k

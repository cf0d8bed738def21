#include "channels.h"

#include "errors.h"
#include "platform.h"

namespace y2k {
namespace {

struct Channel {
  platform::FileHandle file;
  bool open;
  char record;
};

// Zero-filled storage, so that it needs no constructor on any platform.
Channel channels[channel_count];

}  // namespace

Error open_channel(int channel, const char* name, const platform::Look& look,
                   platform::Access access) {
  Channel& c = channels[channel];
  Error error = platform::open_file(name, look, access, c.file);
  c.open = error == error::none;
  return error;
}

Error channel_length(int channel, uint32_t& length) {
  return platform::file_length(channels[channel].file, length);
}

Error get_record(int channel, uint32_t record) {
  Channel& c = channels[channel];
  return platform::read_byte(c.file, record, c.record);
}

Error put_record_pair(int channel, uint32_t record, const target::Pair& pair) {
  return platform::write_bytes(channels[channel].file, record, pair, 2);
}

Error commit_channel(int channel) {
  return platform::sync_file(channels[channel].file);
}

char& record_buffer(int channel) {
  return channels[channel].record;
}

void close_all_channels() {
  for (int channel = channel_count - 1; channel >= 0; --channel) {
    Channel& c = channels[channel];
    if (!c.open) continue;
    // Nothing is ever held back, so there is no pending output to write.
    platform::close_file(c.file);
    c.open = false;
  }
}

}  // namespace y2k

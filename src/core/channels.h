// File channels 0 to 99, each a file opened for record access with a record
// length of one byte: record r is the byte at offset r.
#pragma once

#include <stdint.h>

#include "errors.h"
#include "platform.h"
#include "target.h"

namespace y2k {

inline constexpr int channel_count = 100;

// Each returns error::none or a run-time error number.
// Opens what look found of name (platform::open_file), which may also
// find no file there after all: error::no_file.
Error open_channel(int channel, const char* name, const platform::Look& look,
                   platform::Access access);
Error channel_length(int channel, uint32_t& length);
Error get_record(int channel, uint32_t record);  // file to record buffer
// Records record and record + 1 from pair, in one write: a short one is
// error::disk_full, as for any write that takes fewer bytes than asked.
Error put_record_pair(int channel, uint32_t record, const target::Pair& pair);
Error commit_channel(int channel);

// The channel's one-byte record buffer, which get and put go through.
char& record_buffer(int channel);

// From 99 down to 0, closes every channel that is open; skips the rest.
void close_all_channels();

}  // namespace y2k

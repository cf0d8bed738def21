// File channels 0 to 99, each a file opened for record access with a record
// length of one byte: record r is the byte at offset r.
#pragma once

#include <stdint.h>

#include "errors.h"

namespace y2k {

inline constexpr int channel_count = 100;

// Each returns error::none or a run-time error number.
Error open_channel(int channel, const char* name);
Error channel_length(int channel, uint32_t& length);
Error get_record(int channel, uint32_t record);  // file to record buffer
Error put_record(int channel, uint32_t record);  // record buffer to file
Error commit_channel(int channel);

// The channel's one-byte record buffer, which get and put go through.
char& record_buffer(int channel);

// From 99 down to 0, closes every channel that is open; skips the rest.
void close_all_channels();

}  // namespace y2k

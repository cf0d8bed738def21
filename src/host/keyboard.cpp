// The one key of the dialogue, read whole from the terminal: escape
// sequences to their end, UTF-8 characters to their last byte.
#include <string>

#include "../core/platform.h"
#include "charset.h"
#include "terminal.h"

namespace y2k::platform {
namespace {

constexpr unsigned char escape = 0x1B;
// How long after an Esc the rest of a key's sequence may take to arrive;
// long enough for a slow link, short enough not to be noticed.
constexpr int sequence_wait_ms = 100;
// A sequence that runs longer than this is not a key; stop reading it.
constexpr int longest_sequence = 32;

// The number of bytes of a UTF-8 character, from its first byte.
int utf8_length(int lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::string read_character(int lead) {
  std::string bytes(1, static_cast<char>(lead));
  int length = host::terminal_speaks_utf8() ? utf8_length(lead) : 1;
  while (static_cast<int>(bytes.size()) < length) {
    int byte = host::terminal_read_byte(sequence_wait_ms);
    if (byte < 0) break;
    bytes += static_cast<char>(byte);
  }
  return bytes;
}

// Reads the rest of a key's sequence, from the byte after its Esc, in each
// form terminals send: CSI (ESC [ parameters final), SS3 (ESC O x), the
// Linux console's ESC [ [ x, and Alt+key as Esc and the key.
void consume_sequence(int byte) {
  if (byte == '[') {
    byte = host::terminal_read_byte(sequence_wait_ms);
    if (byte == '[') {
      host::terminal_read_byte(sequence_wait_ms);
      return;
    }
    for (int n = 0; byte >= 0 && n < longest_sequence; ++n) {
      if (byte >= 0x40 && byte <= 0x7E) return;
      byte = host::terminal_read_byte(sequence_wait_ms);
    }
  } else if (byte == 'O') {
    host::terminal_read_byte(sequence_wait_ms);
  } else if (byte == escape) {
    consume_sequence(host::terminal_read_byte(sequence_wait_ms));
  } else if (byte >= 0x80) {
    read_character(byte);
  }
}

}  // namespace

unsigned char read_key() {
  int lead = host::terminal_read_byte(-1);
  if (lead < 0) return 0;  // end of file or an error: the empty answer
  if (lead == escape) {
    // A lone Esc is followed by nothing within the wait.
    int next = host::terminal_read_byte(sequence_wait_ms);
    if (next < 0) return escape;
    consume_sequence(next);
    return 0;
  }
  if (lead < 0x80) return static_cast<unsigned char>(lead);
  std::string character = read_character(lead);
  return host::to_cp437(character.data(), character.size());
}

}  // namespace y2k::platform

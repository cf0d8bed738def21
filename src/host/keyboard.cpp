// The one key of the dialogue, read whole from the terminal: escape
// sequences to their end, characters to their last byte in the terminal's
// character set. Whatever a key sends is taken, so that nothing of it lands
// on the shell's prompt.
#include "../core/platform.h"
#include "charset.h"
#include "screen.h"
#include "terminal.h"

namespace y2k::platform {
namespace {

constexpr int escape = 0x1B;
// A sequence that runs longer than this is not a key; stop reading it.
constexpr int longest_sequence = 32;

int next_byte() {
  return host::terminal_read_byte(host::Wait::briefly);
}

// More than any character set needs for one character.
constexpr int longest_character = 8;

// The whole character that starts with lead; returns its code page 437
// code, 0 where it has none.
unsigned char read_character(int lead) {
  char bytes[longest_character];
  int length = 0;
  bytes[length++] = static_cast<char>(lead);
  unsigned char code;
  while (!host::to_cp437(bytes, static_cast<size_t>(length), code) &&
         length < longest_character) {
    int byte = next_byte();
    if (byte < 0) return 0;
    bytes[length++] = static_cast<char>(byte);
  }
  return code;
}

// What a terminal in bracketed-paste mode sends after the pasted text.
void consume_paste() {
  static const char end[] = "\x1b[201~";
  int matched = 0;
  while (end[matched] != '\0') {
    int byte = next_byte();
    if (byte < 0) return;
    if (byte == end[matched]) {
      ++matched;
    } else {
      matched = byte == escape ? 1 : 0;
    }
  }
}

// CSI: parameters up to a final byte. Two forms do not end there: the old
// X10 mouse report, ESC [ M and three bytes of any value, and a bracketed
// paste, ESC [200~ and the text up to ESC [201~. The Linux console's
// function keys are ESC [ [ and one letter.
void consume_control_sequence() {
  int byte = next_byte();
  if (byte == '[') {
    next_byte();
    return;
  }
  if (byte == 'M') {
    for (int i = 0; i < 3; ++i) next_byte();
    return;
  }
  char parameters[longest_sequence + 1];
  int n = 0;
  for (; byte >= 0 && n < longest_sequence; byte = next_byte()) {
    if (byte >= 0x40 && byte <= 0x7E) {
      bool paste = byte == '~' && n == 3 && parameters[0] == '2' &&
                   parameters[1] == '0' && parameters[2] == '0';
      if (paste) consume_paste();
      return;
    }
    parameters[n++] = static_cast<char>(byte);
  }
}

// OSC, DCS, APC, PM and SOS strings, which end with BEL or ESC \.
void consume_control_string() {
  int byte = next_byte();
  while (byte >= 0 && byte != '\a') {
    if (byte == escape) {
      byte = next_byte();
      if (byte == '\\') return;
    } else {
      byte = next_byte();
    }
  }
}

// Reads the rest of a sequence, from the byte after its Esc, in each form
// terminals send: CSI, SS3 (ESC O x), control strings, and Alt+key as Esc
// and the key.
void consume_sequence(int byte) {
  switch (byte) {
    case '[':
      consume_control_sequence();
      return;
    case 'O':
      next_byte();
      return;
    case ']':
    case 'P':
    case '_':
    case '^':
    case 'X':
      consume_control_string();
      return;
    case escape:
      consume_sequence(next_byte());
      return;
    default:
      if (byte >= 0x80) read_character(byte);
  }
}

}  // namespace

unsigned char read_key() {
  host::screen_flush();  // the prompt must be there before the wait
  int lead = host::terminal_read_byte(host::Wait::for_ever);
  if (lead < 0) return 0;  // end of file or an error: the empty answer
  if (lead == escape) {
    // A lone Esc is followed by nothing within the wait.
    int next = next_byte();
    if (next < 0) return escape;
    consume_sequence(next);
    return 0;
  }
  if (lead < 0x80) return static_cast<unsigned char>(lead);
  return read_character(lead);
}

}  // namespace y2k::platform

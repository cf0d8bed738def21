// RUNNER.COM [/DOS=M.mm,FAULT] PROGRAM [KEY ...]: types each KEY, a BIOS
// key word in hex (scan code and character code, 246A for j), into the
// keyboard buffer, runs PROGRAM (under the imitation of DOS M.mm whose disk
// meets FAULT: none, read, write or flush; see imitation.h), and leaves
// what it saw for the host to compare:
// C:\SCREEN.BIN, the 4,000 bytes of the text screen; C:\CURSOR.BIN, the
// BIOS cursor as column and row; C:\STATUS.BIN, the exit status and how
// the program ended (0xFF 0xFF when it could not be started; 2 for how
// after an Abort answer to the imitation's critical error).
#include <stdint.h>

#include "bios.h"
#include "dos.h"
#include "far.h"
#include "imitation.h"
#include "registers.h"
#include "services.h"
#include "start.h"

namespace {

constexpr uint16_t command_tail = 0x80;
constexpr uint16_t screen_size = 4000;

char program[80];
char screen[screen_size];
char empty_tail[] = {0, '\r'};

bool imitating;
uint16_t imitated_version;
imitation::Fault fault;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

uint8_t digit_at(uint16_t at) {
  return static_cast<uint8_t>(runner::far_read8(dos::own_segment(), at) - '0');
}

// "/DOS=M.mm,FAULT": the version and the fault; returns where it ends.
uint16_t read_imitation(uint16_t at) {
  imitating = true;
  at += 5;  // "/DOS="
  imitated_version = static_cast<uint16_t>(
      digit_at(at) << 8 | (digit_at(at + 2) * 10 + digit_at(at + 3)));
  switch (runner::far_read8(dos::own_segment(), at + 5)) {
    case 'r':
      fault = imitation::Fault::read;
      break;
    case 'w':
      fault = imitation::Fault::write;
      break;
    case 'f':
      fault = imitation::Fault::flush;
      break;
    default:
      fault = imitation::Fault::none;
  }
  while (runner::far_read8(dos::own_segment(), at) > ' ') ++at;
  return at;
}

// Splits the command tail: the imitation's setting, if any, then the
// program's name, then the keys, which go into the buffer at once.
void read_command_line() {
  uint16_t segment = dos::own_segment();
  uint8_t length = runner::far_read8(segment, command_tail);
  uint16_t at = command_tail + 1, end = at + length;
  while (at < end && runner::far_read8(segment, at) == ' ') ++at;
  if (at < end && runner::far_read8(segment, at) == '/') {
    at = read_imitation(at);
    while (at < end && runner::far_read8(segment, at) == ' ') ++at;
  }
  unsigned n = 0;
  while (at < end && runner::far_read8(segment, at) != ' ' &&
         n < sizeof program - 1) {
    program[n++] = static_cast<char>(runner::far_read8(segment, at++));
  }
  program[n] = '\0';

  uint16_t key = 0;
  int digits = 0;
  for (; at <= end; ++at) {
    int digit =
        at < end ? hex_digit(static_cast<char>(runner::far_read8(segment, at)))
                 : -1;
    if (digit >= 0) {
      key = static_cast<uint16_t>(key << 4 | digit);
      ++digits;
    } else if (digits > 0) {
      runner::store_key(key);
      key = 0;
      digits = 0;
    }
  }
}

void save(const char* name, const void* bytes, uint16_t length) {
  dos::Result file = dos::create(name, 0);
  if (!file.ok) return;
  dos::write(file.value, bytes, length);
  dos::close(file.value);
}

}  // namespace

extern "C" void program_main() {
  dos::keep_own_memory_only();
  read_command_line();

  uint16_t segment = dos::own_segment();
  runner::ExecBlock block = {0, {0, segment}, {0x5C, segment}, {0x6C, segment}};
  block.command_tail.offset = dos::near_offset(empty_tail);
  uint8_t status[2] = {0xFF, 0xFF};
  if (imitating) imitation::start(imitated_version, fault);
  bool started = runner::exec(program, block);
  if (imitating) imitation::end();
  if (started) {
    uint16_t code = runner::return_code();
    status[0] = static_cast<uint8_t>(code);
    status[1] = imitation::aborted() ? 2 : static_cast<uint8_t>(code >> 8);
  }

  uint16_t video = bios::text_video_segment();
  for (uint16_t i = 0; i < screen_size; ++i)
    screen[i] = static_cast<char>(runner::far_read8(video, i));
  uint16_t cursor = runner::cursor_position();
  uint8_t column_and_row[2] = {static_cast<uint8_t>(cursor),
                               static_cast<uint8_t>(cursor >> 8)};

  save("C:\\SCREEN.BIN", screen, screen_size);
  save("C:\\CURSOR.BIN", column_and_row, 2);
  save("C:\\STATUS.BIN", status, 2);
  dos::exit(0);
}

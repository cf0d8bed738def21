// DONE.COM STATUS: the last command of a run under qemu, given FreeCOM's
// %ERRORLEVEL% in decimal. It leaves the status and a mark in the BIOS's
// inter-application area (0040:00F0h), where the host reads them beside
// the screen, which it leaves as it found it; waits for the host's key;
// then ends qemu through its isa-debug-exit port.
#include <stdint.h>

#include "bios.h"
#include "dos.h"
#include "far.h"
#include "services.h"
#include "start.h"

namespace {

constexpr uint16_t command_tail = 0x80;
constexpr uint16_t bios_data_segment = 0x40;
constexpr uint16_t inter_application_area = 0xF0;
constexpr uint16_t mark = 0x4B44;        // "DK": the run is done
constexpr uint16_t no_status = 0xFFFF;   // no number on the command line
constexpr uint8_t ended_by_done = 0x2A;  // qemu's status: 2 * 2Ah + 1

// The decimal number in the command tail.
uint16_t read_status() {
  uint16_t segment = dos::own_segment();
  uint8_t length = runner::far_read8(segment, command_tail);
  uint16_t status = 0;
  bool digits = false;
  for (uint16_t at = command_tail + 1; at <= command_tail + length; ++at) {
    uint8_t c = runner::far_read8(segment, at);
    if (c == ' ') continue;
    if (c < '0' || c > '9') return no_status;
    status = static_cast<uint16_t>(status * 10 + (c - '0'));
    digits = true;
  }
  return digits ? status : no_status;
}

}  // namespace

extern "C" void program_main() {
  dos::far_write16(bios_data_segment, inter_application_area + 2,
                   read_status());
  dos::far_write16(bios_data_segment, inter_application_area, mark);
  bios::read_key();
  asm volatile("outb %%al, $0xF4" : : "a"(ended_by_done));  // debug exit
  dos::exit(0);  // where there is no such port
}

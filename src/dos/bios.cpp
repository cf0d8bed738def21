// Each wrapper is one BIOS interrupt: AH the service, the rest as the BIOS
// documents it. The BIOS keeps the registers it returns nothing in, but for
// BP, which the original PC's video BIOS destroys when it scrolls; each
// wrapper saves it around the call.
#include "bios.h"

#include "registers.h"

namespace bios {
namespace {

constexpr uint8_t monochrome_mode = 7;

}  // namespace

uint16_t text_video_segment() {
  uint16_t ax = dos::service(0x0F);
  asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
               : "+a"(ax)
               :
               : "bx", "cc");  // the page in BH
  uint8_t mode = static_cast<uint8_t>(ax & 0x7F);
  return mode == monochrome_mode ? 0xB000 : 0xB800;
}

void set_cursor(uint8_t row, uint8_t column) {
  uint16_t ax = dos::service(0x02), bx = 0;
  uint16_t dx = static_cast<uint16_t>(row << 8 | column);
  asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
               :
               : "a"(ax), "b"(bx), "d"(dx)
               : "cc");
}

void teletype(char c) {
  uint16_t ax = dos::service(0x0E, static_cast<uint8_t>(c)), bx = 0x0007;
  asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
               :
               : "a"(ax), "b"(bx)
               : "cc");
}

uint16_t read_key() {
  uint16_t ax = dos::service(0x00);
  asm volatile("pushl %%ebp\n\tint $0x16\n\tpopl %%ebp" : "+a"(ax) : : "cc");
  return ax;
}

}  // namespace bios

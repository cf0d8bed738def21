/*
 * Wraps the interrupts around a program's run: keys go in before exec, and return_code means
 * something only after exec returned true.
 */
#include "services.h"

#include "far.h"
#include "frame.h"
#include "registers.h"

namespace runner {
namespace {

constexpr uint16_t bios_data_segment = 0x40;
constexpr uint16_t cursor_of_page_0 = 0x50;

}  // namespace

bool store_key(uint16_t key) {
  uint16_t ax = dos::service(0x05);
  asm volatile("pushl %%ebp\n\tint $0x16\n\tpopl %%ebp"
               : "+a"(ax)
               : "c"(key)
               : "cc");
  // AL is 0 when the key was stored, 1 when the buffer was full.
  return (ax & 0xFF) == 0;
}

uint16_t cursor_position() {
  return dos::far_read16(bios_data_segment, cursor_of_page_0);
}

// Through call_as_interrupt, which keeps SS:SP where DOS 2 loses them.
bool exec(const char* program, ExecBlock& block) {
  dos::FarPointer dos_service = dos::get_vector(0x21);
  Frame f{};
  f.ax = dos::service(0x4B, 0x00);
  f.dx = dos::near_offset(program);
  f.bx = dos::near_offset(&block);
  // DOS reads the name at DS:DX and the block at ES:BX, so both must lie in this segment.
  f.ds = f.es = dos::own_segment();
  call_as_interrupt(&dos_service, &f);
  return (f.flags & carry_flag) == 0;
}

uint16_t return_code() {
  uint16_t ax;
  // DOS hands the status out once, so keep the result.
  asm volatile("movb $0x4D, %%ah\n\tint $0x21" : "=a"(ax));
  return ax;
}

}  // namespace runner

#include "start.h"

#include "dos.h"
#include "far.h"
#include "interrupt.h"

extern "C" char __stack_top[];

namespace dos {
namespace {

// PSP offset 2: the segment just past the memory DOS gave the program.
constexpr uint16_t psp_memory_end = 2;

uint16_t paragraphs_needed() {
  return static_cast<uint16_t>((near_offset(__stack_top) + 15) / 16);
}

}  // namespace

void out_of_memory() {
  print_string("Out of Memory Error\r\n$");
  exit(255);
}

void keep_own_memory_only() {
  if (!resize_own_block(paragraphs_needed())) out_of_memory();
}

}  // namespace dos

extern "C" void start_checks() {
  if (dos::version() < 0x0200) dos::terminate_at_once();
  uint16_t segment = dos::own_segment();
  uint16_t end = dos::far_read16(segment, dos::psp_memory_end);
  if (end - segment < dos::paragraphs_needed()) dos::out_of_memory();
}

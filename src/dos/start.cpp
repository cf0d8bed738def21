#include "start.h"

#include "dos.h"
#include "far.h"
#include "registers.h"
#include "start_rules.h"

// The program and its stack in paragraphs, worked out by the linker; its
// address is the number.
extern "C" char __paragraphs_needed[];

namespace dos {
namespace {

// PSP offset 2: the segment just past the memory DOS gave the program.
constexpr uint16_t psp_memory_end = 2;

uint16_t paragraphs_needed() {
  return near_offset(__paragraphs_needed);
}

}  // namespace

void out_of_memory() {
  print_string("Out of Memory Error\r\n$");
  exit(255);
}

// The start checks have seen that the program fits in what DOS gave it.
void keep_own_memory_only() {
  resize_own_block(paragraphs_needed());
}

}  // namespace dos

extern "C" void start_checks() {
  uint16_t version = dos::version();
  uint16_t segment = dos::own_segment();
  uint16_t memory_end = dos::far_read16(segment, dos::psp_memory_end);
  switch (dos::start_verdict(version, memory_end - segment,
                             dos::paragraphs_needed())) {
    case dos::Start::end_at_once:
      dos::terminate_at_once();
    case dos::Start::out_of_memory:
      dos::out_of_memory();
    case dos::Start::run:
      return;
  }
}

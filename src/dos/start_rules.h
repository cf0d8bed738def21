// Whether a run may start, decided from what DOS reports; kept free of DOS
// calls so that it can be tested where DOS cannot produce the conditions.
#pragma once

#include <stdint.h>

namespace dos {

enum class Start { run, end_at_once, out_of_memory };

// version: major in the high byte. The memory is in paragraphs.
constexpr Start start_verdict(uint16_t version, uint16_t memory_given,
                              uint16_t memory_needed) {
  if (version < 0x0200) return Start::end_at_once;  // DOS 1: not even 4Ch
  if (memory_given < memory_needed) return Start::out_of_memory;
  return Start::run;
}

}  // namespace dos

/* The register block the test runner's code hands to an interrupt routine
   (call.S), as C++ and the assembly both see it. */
#pragma once

#define FRAME_AX 0
#define FRAME_BX 2
#define FRAME_CX 4
#define FRAME_DX 6
#define FRAME_SI 8
#define FRAME_DI 10
#define FRAME_BP 12
#define FRAME_DS 14
#define FRAME_ES 16
#define FRAME_FLAGS 18
#define FRAME_SIZE 20

#ifdef __cplusplus
#include <stddef.h>
#include <stdint.h>

#include "dos.h"

// The registers going in and, after the call, what the routine returned.
struct Frame {
  uint16_t ax, bx, cx, dx, si, di, bp, ds, es, flags;
};

static_assert(
    offsetof(Frame, ax) == FRAME_AX && offsetof(Frame, bx) == FRAME_BX &&
    offsetof(Frame, cx) == FRAME_CX && offsetof(Frame, dx) == FRAME_DX &&
    offsetof(Frame, si) == FRAME_SI && offsetof(Frame, di) == FRAME_DI &&
    offsetof(Frame, bp) == FRAME_BP && offsetof(Frame, ds) == FRAME_DS &&
    offsetof(Frame, es) == FRAME_ES && offsetof(Frame, flags) == FRAME_FLAGS &&
    sizeof(Frame) == FRAME_SIZE);

inline constexpr uint16_t carry_flag = 0x0001;

// Calls routine as INT calls it, with the frame's registers, and puts what
// it returned back into the frame. SS:SP survive it even where the routine
// loses them (EXEC on DOS 2), and calls may nest: a routine that ends up
// in code that calls another is fine.
extern "C" void call_as_interrupt(const dos::FarPointer* routine, Frame* frame);
#endif

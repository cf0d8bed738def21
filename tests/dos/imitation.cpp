#include "imitation.h"

#include "dos.h"
#include "far.h"
#include "frame.h"
#include "registers.h"
#include "services.h"

extern "C" {
extern dos::FarPointer imitation_dos;  // DOS's own INT 21h
void imitation_entry();
void imitation_service(Frame* frame);
}

namespace imitation {
namespace {

constexpr uint16_t carry = carry_flag;
constexpr uint16_t fail_on_int24 = 0x53;
constexpr uint16_t first_dos_with_commit = 0x031E;
constexpr int handles = 20;  // as many as a program's handle table has

uint16_t version;
Fault fault;
bool ended_by_abort;
bool is_target[handles];

// Bytes written to the target and not yet flushed, as DOS holds them in
// its buffers.
struct Held {
  uint32_t offset;
  uint8_t byte;
};
Held held[16];
uint8_t held_count;

// What DOS's INT 24h call gets in BP:SI: a block device's header.
struct DeviceHeader {
  uint32_t next;
  uint16_t attributes, strategy, interrupt;
  uint8_t units;
};
DeviceHeader disk = {0xFFFFFFFF, 0x0000, 0, 0, 1};

bool target_handle(uint16_t handle) {
  return handle < handles && is_target[handle];
}

bool target_still_open() {
  for (bool open : is_target) {
    if (open) return true;
  }
  return false;
}

void fail(Frame& f, uint16_t code) {
  f.ax = code;
  f.flags |= carry;
}

void succeed(Frame& f) {
  f.flags &= static_cast<uint16_t>(~carry);
}

// The call as the caller made it, to DOS itself.
void pass_on(Frame& f) {
  call_as_interrupt(&imitation_dos, &f);
}

// A call of RUNNER's own to DOS itself.
Frame call_dos(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
  Frame f{};
  f.ax = ax;
  f.bx = bx;
  f.cx = cx;
  f.dx = dx;
  f.ds = f.es = dos::own_segment();
  pass_on(f);
  return f;
}

// Whether the name at ds:dx ends with VELK1.EXE, in any case.
bool names_target(uint16_t ds, uint16_t dx) {
  static const char name[] = "VELK1.EXE";
  uint16_t length = 0;
  while (length < 128 && runner::far_read8(ds, dx + length) != 0) ++length;
  if (length < sizeof name - 1) return false;
  uint16_t at = dx + length - (sizeof name - 1);
  for (uint16_t i = 0; i < sizeof name - 1; ++i) {
    uint8_t c = runner::far_read8(ds, at + i);
    if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    if (c != static_cast<uint8_t>(name[i])) return false;
  }
  return true;
}

enum class Outcome { ignored, failed, aborted };

// A critical error, as DOS meets one: the program's INT 24h routine is
// called with AH the kind of access and the answers allowed, AL the drive,
// DI the error and BP:SI the device, and its answer is acted on as the
// imitated version acts on it.
Outcome critical_error(bool writing) {
  constexpr uint8_t data_area = 0x06;
  constexpr uint8_t fail_retry_ignore = 0x38;  // allowed, from DOS 3 on
  constexpr uint8_t drive_c = 2;
  constexpr uint16_t write_protected = 0x00, read_fault = 0x0B;
  constexpr int retries = 3;
  dos::FarPointer routine = {dos::far_read16(0, 0x24 * 4),
                             dos::far_read16(0, 0x24 * 4 + 2)};
  for (int attempt = 0;; ++attempt) {
    uint8_t ah = data_area | (writing ? 1 : 0);
    if (version >= 0x0300) ah |= fail_retry_ignore;
    Frame f{};
    f.ax = static_cast<uint16_t>(ah << 8 | drive_c);
    f.di = writing ? write_protected : read_fault;
    f.bp = dos::own_segment();
    f.si = dos::near_offset(&disk);
    f.ds = f.es = dos::own_segment();
    call_as_interrupt(&routine, &f);
    uint8_t answer = static_cast<uint8_t>(f.ax);
    bool retry = answer == 1 && attempt < retries;
    if (retry) continue;
    if (answer == 2) return Outcome::aborted;
    // DOS 2 knows Abort and Retry; anything else is Ignore.
    if (version < 0x0300) return Outcome::ignored;
    return answer == 0 ? Outcome::ignored : Outcome::failed;
  }
}

// Abort: DOS ends the program, as if it had ended itself.
void end_program() {
  ended_by_abort = true;
  call_dos(0x4C00, 0, 0, 0);  // does not return here
}

// Acts on a critical error met by the call in f; false where the call is
// not to go on.
bool survives(Frame& f, bool writing) {
  switch (critical_error(writing)) {
    case Outcome::ignored:
      return true;
    case Outcome::failed:
      fail(f, fail_on_int24);
      return false;
    case Outcome::aborted:
      end_program();
  }
  return false;
}

// Writes what is held into the real file, or on a failing disk meets the
// critical error; ignored, the held bytes are lost, as on a real disk.
void flush(Frame& f, uint16_t handle) {
  succeed(f);
  if (fault == Fault::flush) {
    if (survives(f, true)) held_count = 0;
    return;
  }
  for (uint8_t i = 0; i < held_count; ++i) {
    uint32_t offset = held[i].offset;
    call_dos(0x4200, handle, static_cast<uint16_t>(offset >> 16),
             static_cast<uint16_t>(offset));
    call_dos(0x4000, handle, 1, dos::near_offset(&held[i].byte));
  }
  held_count = 0;
}

void write(Frame& f) {
  if (fault == Fault::write) {
    // Ignored, the write reports success and the byte is lost.
    if (survives(f, true)) {
      f.ax = f.cx;
      succeed(f);
    }
    return;
  }
  Frame here = call_dos(0x4201, f.bx, 0, 0);  // where the write goes
  uint32_t position = static_cast<uint32_t>(here.dx) << 16 | here.ax;
  for (uint16_t i = 0; i < f.cx && held_count < sizeof held / sizeof *held;
       ++i) {
    held[held_count].offset = position + i;
    held[held_count].byte = runner::far_read8(f.ds, f.dx + i);
    ++held_count;
  }
  f.ax = f.cx;
  succeed(f);
}

void read(Frame& f) {
  if (fault == Fault::read) {
    // Ignored, the read reports the bytes it was asked for, whatever the
    // buffer holds.
    if (survives(f, false)) {
      f.ax = f.cx;
      succeed(f);
    }
    return;
  }
  pass_on(f);
}

// Closing a handle of the target flushes; the handle goes whatever the
// flush meets, and what a failed one held is lost with the last handle.
void close(Frame& f) {
  uint16_t handle = f.bx;
  Frame closing = f;
  flush(f, handle);
  is_target[handle] = false;
  if (!target_still_open()) held_count = 0;
  pass_on(closing);
  if ((f.flags & carry) == 0) f = closing;
}

}  // namespace

void start(uint16_t imitated, Fault met) {
  version = imitated;
  fault = met;
  imitation_dos = dos::get_vector(0x21);
  dos::set_vector(0x21, imitation_entry);
}

void end() {
  dos::set_vector(0x21, imitation_dos);
}

bool aborted() {
  return ended_by_abort;
}

}  // namespace imitation

using imitation::Fault;

void imitation_service(Frame* frame) {
  using namespace imitation;
  Frame& f = *frame;
  uint16_t handle = f.bx;
  switch (f.ax >> 8) {
    case 0x30:
      f.ax = static_cast<uint16_t>(version << 8 | version >> 8);
      f.bx = f.cx = 0;
      return;
    case 0x68:
      if (version < first_dos_with_commit) {
        f.ax &= 0xFF00;  // an unknown function: AL 0, nothing else
      } else if (target_handle(handle)) {
        flush(f, handle);
      } else {
        pass_on(f);
      }
      return;
    case 0x3C:
    case 0x3D: {
      bool target = names_target(f.ds, f.dx);
      pass_on(f);
      if (target && (f.flags & carry) == 0 && f.ax < handles) {
        is_target[f.ax] = true;
      }
      return;
    }
    case 0x45:
      pass_on(f);
      if (target_handle(handle) && (f.flags & carry) == 0 && f.ax < handles) {
        is_target[f.ax] = true;
      }
      return;
    case 0x3E:
      if (target_handle(handle)) {
        close(f);
      } else {
        pass_on(f);
      }
      return;
    case 0x3F:
      if (target_handle(handle)) {
        read(f);
      } else {
        pass_on(f);
      }
      return;
    case 0x40:
      if (target_handle(handle)) {
        write(f);
      } else {
        pass_on(f);
      }
      return;
    default:
      pass_on(f);
  }
}

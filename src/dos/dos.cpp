// Each wrapper is one INT 21h: AH the service, loaded inside the wrapper's
// own asm, the rest as DOS documents it. DOS keeps every register it does
// not return a value in. DS and ES stay the program's own segment, as the
// compiler assumes, except inside a wrapper that says so. The services that
// reach the disk go through file_service (interrupt.S), so that a critical
// error ignored on DOS 2 fails them as Fail does on DOS 3.
#include "dos.h"

#include "far.h"
#include "registers.h"

extern "C" void file_service();  // a near CALL, not a C function

namespace dos {

uint16_t version() {
  uint16_t ax;
  asm volatile("movw $0x3000, %%ax\n\tint $0x21"
               : "=a"(ax)
               :
               : "bx", "cx");  // OEM and serial number on DOS 5
  return static_cast<uint16_t>(ax << 8 | ax >> 8);
}

// ES: the PSP, which is the program's segment. Giving memory back cannot
// fail for want of it.
void resize_own_block(uint16_t paragraphs) {
  asm volatile("movb $0x4A, %%ah\n\tint $0x21"
               : "+b"(paragraphs)
               :
               : "ax", "cc");
}

void terminate_at_once() {
  asm volatile("int $0x20");  // CS: the PSP, as in a .COM
  __builtin_unreachable();
}

void exit(uint8_t status) {
  asm volatile("movb $0x4C, %%ah\n\tint $0x21" : : "a"(status));
  __builtin_unreachable();
}

void print_string(const char* text) {
  asm volatile("movb $0x09, %%ah\n\tint $0x21"
               :
               : "d"(near_offset(text))
               : "ax", "memory");
}

uint8_t exchange_ctrl_break(uint8_t state) {
  uint16_t dx = state;
  asm volatile("movw $0x3302, %%ax\n\tint $0x21" : "+d"(dx) : : "ax");
  return static_cast<uint8_t>(dx);
}

// Returns the vector in ES:BX; ES is the program's own again after.
FarPointer get_vector(uint8_t number) {
  FarPointer vector;
  asm volatile(
      "pushw %%es\n\t"
      "movb $0x35, %%ah\n\t"
      "int $0x21\n\t"
      "movw %%es, %1\n\t"
      "popw %%es"
      : "=b"(vector.offset), "=r"(vector.segment), "+a"(number));
  return vector;
}

// Takes the handler in DS:DX; DS is the program's own again after.
void set_vector(uint8_t number, FarPointer handler) {
  asm volatile(
      "pushw %%ds\n\t"
      "movw %2, %%ds\n\t"
      "movb $0x25, %%ah\n\t"
      "int $0x21\n\t"
      "popw %%ds"
      : "+a"(number)
      : "d"(handler.offset), "r"(handler.segment));
}

void set_vector(uint8_t number, void (*handler)()) {
  set_vector(number, FarPointer{near_offset(reinterpret_cast<void*>(handler)),
                                own_segment()});
}

void reset_disks() {
  asm volatile("movb $0x0D, %%ah\n\tint $0x21" : : : "ax", "memory");
}

void set_dta(void* dta) {
  asm volatile("movb $0x1A, %%ah\n\tint $0x21"
               :
               : "d"(near_offset(dta))
               : "ax");
}

Result find_first(const char* name, uint16_t attributes) {
  bool failed;
  uint16_t ax;
  asm volatile("movb $0x4E, %%ah\n\tcallw file_service"
               : "=@ccc"(failed), "=a"(ax)
               : "c"(attributes), "d"(near_offset(name))
               : "memory");  // the DTA
  return Result{!failed, ax};
}

Result open(const char* name, uint8_t access) {
  bool failed;
  uint16_t ax = service(0x3D, access);
  asm volatile("callw file_service"
               : "=@ccc"(failed), "+a"(ax)
               : "d"(near_offset(name))
               : "memory");
  return Result{!failed, ax};
}

Result create(const char* name, uint16_t attributes) {
  bool failed;
  uint16_t ax;
  asm volatile("movb $0x3C, %%ah\n\tcallw file_service"
               : "=@ccc"(failed), "=a"(ax)
               : "c"(attributes), "d"(near_offset(name))
               : "memory");
  return Result{!failed, ax};
}

// AL: the method. The offset in CX:DX; the new position comes back in DX:AX.
bool seek(uint16_t handle, uint8_t method, uint32_t offset,
          uint32_t& position) {
  bool failed;
  uint16_t ax = method;
  uint16_t dx = static_cast<uint16_t>(offset);
  asm volatile("movb $0x42, %%ah\n\tint $0x21"
               : "=@ccc"(failed), "+a"(ax), "+d"(dx)
               : "b"(handle), "c"(static_cast<uint16_t>(offset >> 16)));
  position = static_cast<uint32_t>(dx) << 16 | ax;
  return !failed;
}

Result read(uint16_t handle, void* buffer, uint16_t count) {
  bool failed;
  uint16_t ax;
  asm volatile("movb $0x3F, %%ah\n\tcallw file_service"
               : "=@ccc"(failed), "=a"(ax)
               : "b"(handle), "c"(count), "d"(near_offset(buffer))
               : "memory");
  return Result{!failed, ax};
}

Result write(uint16_t handle, const void* buffer, uint16_t count) {
  bool failed;
  uint16_t ax;
  asm volatile("movb $0x40, %%ah\n\tcallw file_service"
               : "=@ccc"(failed), "=a"(ax)
               : "b"(handle), "c"(count), "d"(near_offset(buffer))
               : "memory");
  return Result{!failed, ax};
}

bool commit(uint16_t handle) {
  bool failed;
  asm volatile("movb $0x68, %%ah\n\tcallw file_service"
               : "=@ccc"(failed)
               : "b"(handle)
               : "ax");
  return !failed;
}

Result duplicate(uint16_t handle) {
  bool failed;
  uint16_t ax;
  asm volatile("movb $0x45, %%ah\n\tint $0x21"
               : "=@ccc"(failed), "=a"(ax)
               : "b"(handle));
  return Result{!failed, ax};
}

bool close(uint16_t handle) {
  bool failed;
  asm volatile("movb $0x3E, %%ah\n\tcallw file_service"
               : "=@ccc"(failed)
               : "b"(handle)
               : "ax");
  return !failed;
}

}  // namespace dos

#include "dos.h"

#include "far.h"
#include "interrupt.h"

namespace dos {
namespace {

Registers& call_dos(Registers& r) {
  call_interrupt(0x21, &r);
  return r;
}

Result result(const Registers& r) {
  return Result{!failed(r), r.ax};
}

}  // namespace

uint16_t version() {
  Registers r{};
  r.ax = service(0x30);
  call_dos(r);
  return static_cast<uint16_t>((r.ax & 0xFF) << 8 | r.ax >> 8);
}

bool resize_own_block(uint16_t paragraphs) {
  Registers r{};
  r.ax = service(0x4A);
  r.bx = paragraphs;  // ES: the PSP, which is the program's segment
  return !failed(call_dos(r));
}

void terminate_at_once() {
  Registers r{};
  call_interrupt(0x20, &r);
  __builtin_unreachable();
}

void exit(uint8_t status) {
  Registers r{};
  r.ax = service(0x4C, status);
  call_dos(r);
  __builtin_unreachable();
}

void print_string(const char* text) {
  Registers r{};
  r.ax = service(0x09);
  r.dx = near_offset(text);
  call_dos(r);
}

uint8_t exchange_ctrl_break(uint8_t state) {
  Registers r{};
  r.ax = service(0x33, 0x02);
  r.dx = state;
  return static_cast<uint8_t>(call_dos(r).dx);
}

FarPointer get_vector(uint8_t number) {
  Registers r{};
  r.ax = service(0x35, number);
  call_dos(r);
  return FarPointer{r.bx, r.es};
}

void set_vector(uint8_t number, FarPointer handler) {
  Registers r{};
  r.ax = service(0x25, number);
  r.dx = handler.offset;
  r.ds = handler.segment;
  call_dos(r);
}

void set_vector(uint8_t number, void (*handler)()) {
  set_vector(number, FarPointer{near_offset(reinterpret_cast<void*>(handler)),
                                own_segment()});
}

void set_dta(void* dta) {
  Registers r{};
  r.ax = service(0x1A);
  r.dx = near_offset(dta);
  call_dos(r);
}

bool find_first(const char* name, uint16_t attributes) {
  Registers r{};
  r.ax = service(0x4E);
  r.cx = attributes;
  r.dx = near_offset(name);
  return !failed(call_dos(r));
}

Result open(const char* name, uint8_t access) {
  Registers r{};
  r.ax = service(0x3D, access);
  r.dx = near_offset(name);
  return result(call_dos(r));
}

Result create(const char* name, uint16_t attributes) {
  Registers r{};
  r.ax = service(0x3C);
  r.cx = attributes;
  r.dx = near_offset(name);
  return result(call_dos(r));
}

bool seek(uint16_t handle, uint8_t method, uint32_t offset,
          uint32_t& position) {
  Registers r{};
  r.ax = service(0x42, method);
  r.bx = handle;
  r.cx = static_cast<uint16_t>(offset >> 16);
  r.dx = static_cast<uint16_t>(offset);
  call_dos(r);
  position = static_cast<uint32_t>(r.dx) << 16 | r.ax;
  return !failed(r);
}

Result read(uint16_t handle, void* buffer, uint16_t count) {
  Registers r{};
  r.ax = service(0x3F);
  r.bx = handle;
  r.cx = count;
  r.dx = near_offset(buffer);
  return result(call_dos(r));
}

Result write(uint16_t handle, const void* buffer, uint16_t count) {
  Registers r{};
  r.ax = service(0x40);
  r.bx = handle;
  r.cx = count;
  r.dx = near_offset(buffer);
  return result(call_dos(r));
}

bool commit(uint16_t handle) {
  Registers r{};
  r.ax = service(0x68);
  r.bx = handle;
  return !failed(call_dos(r));
}

void close(uint16_t handle) {
  Registers r{};
  r.ax = service(0x3E);
  r.bx = handle;
  call_dos(r);
}

bool exec(const char* program, ExecBlock& block) {
  Registers r{};
  r.ax = service(0x4B, 0x00);
  r.dx = near_offset(program);
  r.bx = near_offset(&block);
  return !failed(call_dos(r));
}

uint16_t return_code() {
  Registers r{};
  r.ax = service(0x4D);
  return call_dos(r).ax;
}

}  // namespace dos

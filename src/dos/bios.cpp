#include "bios.h"

#include "far.h"
#include "interrupt.h"

namespace bios {
namespace {

constexpr uint16_t data_segment = 0x40;
constexpr uint16_t cursor_of_page_0 = 0x50;
constexpr uint8_t monochrome_mode = 7;

dos::Registers& call_video(dos::Registers& r) {
  call_interrupt(0x10, &r);
  return r;
}

dos::Registers& call_keyboard(dos::Registers& r) {
  call_interrupt(0x16, &r);
  return r;
}

}  // namespace

uint16_t text_video_segment() {
  dos::Registers r{};
  r.ax = dos::service(0x0F);
  uint8_t mode = static_cast<uint8_t>(call_video(r).ax & 0x7F);
  return mode == monochrome_mode ? 0xB000 : 0xB800;
}

void set_cursor(uint8_t row, uint8_t column) {
  dos::Registers r{};
  r.ax = dos::service(0x02);
  r.dx = static_cast<uint16_t>(row << 8 | column);
  call_video(r);
}

void teletype(char c) {
  dos::Registers r{};
  r.ax = dos::service(0x0E, static_cast<uint8_t>(c));
  r.bx = 0x0007;
  call_video(r);
}

uint16_t read_key() {
  dos::Registers r{};
  r.ax = dos::service(0x00);
  return call_keyboard(r).ax;
}

bool store_key(uint16_t key) {
  dos::Registers r{};
  r.ax = dos::service(0x05);
  r.cx = key;
  return (call_keyboard(r).ax & 0xFF) == 0;
}

uint16_t cursor_position() {
  return dos::far_read16(data_segment, cursor_of_page_0);
}

}  // namespace bios

#include "fake_platform.h"

#include <cstring>

#include "errors.h"
#include "platform.h"

namespace fake {

void reset() {
  screen.clear();
  standard_output.clear();
  keys.clear();
  disk = Disk{};
}

}  // namespace fake

namespace y2k::platform {
namespace {

constexpr FileHandle target_handle = 5;

// Counts an operation and says whether it is the one that fails.
bool fails() {
  return fake::disk.operations++ == fake::disk.fail_at;
}

}  // namespace

void clear_screen() {
  fake::screen += "<clear>";
}
void write_text(Text text) {
  fake::screen += text;
}
void write_line_end() {
  fake::screen += "\r\n";
}
void write_bell() {
  fake::screen += "\a";
}

unsigned char read_key() {
  if (fake::keys.empty()) return 0;
  unsigned char key = fake::keys.front();
  fake::keys.pop_front();
  return key;
}

void write_standard_output(const char* bytes, std::size_t length) {
  fake::standard_output.append(bytes, length);
}

bool file_present(const char* name) {
  ++fake::disk.presence_tests;
  if (std::strcmp(name, "velk1.exe") != 0) return false;
  return fake::disk.present.value_or(fake::disk.target.has_value());
}

Error open_file(const char* name, FileHandle& handle) {
  if (fails()) return fake::disk.fail_error;
  if (std::strcmp(name, "velk1.exe") != 0) return error::cannot_open;
  if (!fake::disk.target) fake::disk.target = "";
  ++fake::disk.open_handles;
  handle = target_handle;
  return error::none;
}

Error file_length(FileHandle, std::uint32_t& length) {
  if (fails()) return fake::disk.fail_error;
  length = static_cast<std::uint32_t>(fake::disk.target->size());
  return error::none;
}

Error read_byte(FileHandle, std::uint32_t offset, char& byte) {
  if (fails()) return fake::disk.fail_error;
  if (offset >= fake::disk.target->size()) return error::past_end;
  byte = (*fake::disk.target)[offset];
  return error::none;
}

Error write_bytes(FileHandle, std::uint32_t offset, const char* bytes,
                  std::uint16_t count) {
  if (!fake::disk.held) ++fake::disk.unheld_writes;
  if (fails()) return fake::disk.fail_error;
  std::string& target = *fake::disk.target;
  if (offset + count > target.size()) target.resize(offset + count, '\0');
  target.replace(offset, count, bytes, count);
  return error::none;
}

Error sync_file(FileHandle) {
  if (!fake::disk.held) ++fake::disk.unheld_writes;
  if (fails()) return fake::disk.fail_error;
  fake::disk.screen_at_sync = fake::screen.size();
  return error::none;
}

void close_file(FileHandle handle) {
  if (handle == target_handle) --fake::disk.open_handles;
}

void hold_interruptions() {
  fake::disk.held = true;
}
void release_interruptions() {
  fake::disk.held = false;
}

}  // namespace y2k::platform

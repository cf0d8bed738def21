#include "fake_platform.h"

#include <gtest/gtest.h>

#include <cstring>

#include "errors.h"
#include "platform.h"

namespace fake {

int error_of(Call call) {
  // An explicit fail_error wins, even over disk_full.
  if (disk.fail_error != 0) return disk.fail_error;
  if (disk.disk_full && (call == Call::write || call == Call::sync)) return -28;
  return call == Call::open ? -24 : -13;
}

void reset() {
  screen.clear();
  standard_output.clear();
  keys.clear();
  while_waiting = nullptr;
  while_writing = nullptr;
  disk = Disk{};
}

}  // namespace fake

namespace y2k::platform {
namespace {

constexpr FileHandle target_handle = 5;
// Not cleared by reset(): open_file only compares it with the look's number.
int looks = 0;  // presence tests made so far

// Counts a call; true where it fails. A kill or a power cut does not
// return: the run ends there, as the process would.
bool fails(fake::Call call) {
  fake::Disk& d = fake::disk;
  d.calls.push_back(call);
  if (d.fault == fake::Fault::none) return false;
  if (d.fault_fired) {
    if (!d.persistent) return false;
  } else if (d.fault_call) {
    if (call != *d.fault_call) return false;
  } else if (d.countdown > 0) {
    --d.countdown;
    return false;
  }
  if (!d.fault_fired) {
    d.failed_call = call;
    d.first_error = call == fake::Call::present ? 0 : fake::error_of(call);
  }
  d.fault_fired = true;
  if (d.fault == fake::Fault::kill && d.open_handles > 0) d.target = d.cache;
  if (d.fault == fake::Fault::kill || d.fault == fake::Fault::power_cut) {
    longjmp(fake::crash_point, 1);
  }
  return true;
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
  // Runs before the queue is checked, so the hook may still supply the key.
  if (fake::while_waiting) fake::while_waiting();
  if (fake::keys.empty()) return 0;
  unsigned char key = fake::keys.front();
  fake::keys.pop_front();
  return key;
}

void write_standard_output(const char* bytes, std::size_t length) {
  fake::standard_output.append(bytes, length);
}

Presence file_present(const char* name, Look& look) {
  look.number = ++looks;
  if (fails(fake::Call::present)) return Presence::could_not_look;
  if (std::strcmp(name, "velk1.exe") != 0) return Presence::absent;
  // A set present overrides the file's real existence, so look and open can disagree.
  return fake::disk.present.value_or(fake::disk.target.has_value())
             ? Presence::present
             : Presence::absent;
}

Error open_file(const char* name, const Look& look, Access access,
                FileHandle& handle) {
  if (look.number != looks) {
    ADD_FAILURE() << "opened with look " << look.number << ", not the last ("
                  << looks << ")";
  }
  if (fails(fake::Call::open)) return fake::error_of(fake::Call::open);
  if (std::strcmp(name, "velk1.exe") != 0) return error::cannot_open;
  if (fake::disk.not_a_file) return error::no_file;
  if (!fake::disk.target) {
    if (access != Access::read_write_or_create) return error::cannot_open;
    fake::disk.target = "";
  }
  if (access != Access::read_only) {
    if (fake::disk.read_only) return error::cannot_open;
    ++fake::disk.opens_for_writing;
  }
  fake::disk.cache = *fake::disk.target;
  ++fake::disk.open_handles;
  handle = target_handle;
  return error::none;
}

Error file_length(FileHandle, std::uint32_t& length) {
  if (fails(fake::Call::length)) return fake::error_of(fake::Call::length);
  length = static_cast<std::uint32_t>(fake::disk.cache.size());
  return error::none;
}

Error read_byte(FileHandle, std::uint32_t offset, char& byte) {
  if (fails(fake::Call::read)) return fake::error_of(fake::Call::read);
  if (offset >= fake::disk.cache.size()) return error::past_end;
  byte = fake::disk.cache[offset];
  return error::none;
}

Error write_bytes(FileHandle, std::uint32_t offset, const char* bytes,
                  std::uint16_t count) {
  if (!fake::disk.held) ++fake::disk.unheld_writes;
  if (fake::while_writing) fake::while_writing();
  std::string& cache = fake::disk.cache;
  if (fails(fake::Call::write)) {
    Error error = fake::error_of(fake::Call::write);
    // A full disk leaves a partial write: of 4 bytes at offset 10 in a longer file, only byte 10
    // changes.
    if (error == error::disk_full && offset < cache.size()) {
      cache[offset] = bytes[0];
    }
    return error;
  }
  // A gap is filled with NULs: 2 bytes at offset 12 of a 10-byte file make it 14 long.
  if (offset + count > cache.size()) cache.resize(offset + count, '\0');
  cache.replace(offset, count, bytes, count);
  return error::none;
}

Error sync_file(FileHandle) {
  if (!fake::disk.held) ++fake::disk.unheld_writes;
  // Must precede the copy: a power cut here never returns, leaving target old. An ordinary failure
  // still stores the data, yet reports the error.
  bool failed = fails(fake::Call::sync);
  fake::disk.target = fake::disk.cache;
  if (failed) return fake::error_of(fake::Call::sync);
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

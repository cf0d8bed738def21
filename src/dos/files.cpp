// The target file through DOS handles: one-byte reads and writes at a
// position, each going to DOS at once.
#include "../core/errors.h"
#include "../core/platform.h"
#include "dos.h"

namespace y2k::platform {
namespace {

constexpr uint16_t normal_and_read_only = 0x01;
constexpr uint8_t from_start = 0, from_end = 2;
constexpr int found_attributes = 0x15;  // in the DTA after find-first
constexpr uint8_t read_only = 0x01;

bool seek_to(FileHandle handle, uint32_t offset) {
  uint32_t position;
  return dos::seek(static_cast<uint16_t>(handle), from_start, offset, position);
}

}  // namespace

// The look's own DTA: the PSP's shares its room with the command line.
// Each look starts from the disk itself: within two seconds of its last
// read, DOS would take a floppy changed since for the one it read, and
// write what it holds of that one onto the other.
Presence file_present(const char* name, Look& look) {
  dos::reset_disks();
  dos::set_dta(look.dta);
  dos::Result found = dos::find_first(name, normal_and_read_only);
  if (found.ok) return Presence::present;
  // A drive that failed to answer cannot say the file is not there.
  return found.value == dos::error_failed_on_critical_error
             ? Presence::could_not_look
             : Presence::absent;
}

Error open_file(const char* name, const Look& look, Access access,
                FileHandle& handle) {
  bool reading_only = access == Access::read_only;
  // Answered as DOS answers the open: DOSBox's FAT images and some network
  // redirectors would open a read-only file for writing all the same.
  if (!reading_only && (look.dta[found_attributes] & read_only)) {
    return error::cannot_open;
  }
  dos::Result opened = dos::open(
      name, reading_only ? dos::read_only_access : dos::read_write_access);
  // Created only where there is no such file: DOS create would empty one
  // that is merely locked or out of handles.
  if (!opened.ok && opened.value == dos::error_file_not_found &&
      access == Access::read_write_or_create) {
    opened = dos::create(name, 0);
  }
  if (!opened.ok) return error::cannot_open;
  handle = opened.value;
  return error::none;
}

// Every read and write seeks to its own offset first, so the position the
// length leaves does not matter.
Error file_length(FileHandle handle, uint32_t& length) {
  return dos::seek(static_cast<uint16_t>(handle), from_end, 0, length)
             ? error::none
             : error::read_failed;
}

Error read_byte(FileHandle handle, uint32_t offset, char& byte) {
  if (!seek_to(handle, offset)) return error::read_failed;
  dos::Result got = dos::read(static_cast<uint16_t>(handle), &byte, 1);
  if (!got.ok) return error::read_failed;
  return got.value == 0 ? error::past_end : error::none;
}

Error write_bytes(FileHandle handle, uint32_t offset, const char* bytes,
                  uint16_t count) {
  if (!seek_to(handle, offset)) return error::write_failed;
  dos::Result put = dos::write(static_cast<uint16_t>(handle), bytes, count);
  if (!put.ok) return error::write_failed;
  return put.value < count ? error::disk_full : error::none;
}

Error sync_file(FileHandle handle) {
  uint16_t file = static_cast<uint16_t>(handle);
  bool written;
  if (dos::version() >= 0x031E) {
    written = dos::commit(file);
  } else {
    // Commit came with DOS 3.30. Before it, closing a second handle of the
    // file writes out what DOS holds for it, as closing the file would.
    dos::Result copy = dos::duplicate(file);
    written = copy.ok && dos::close(copy.value);
  }
  return written ? error::none : error::write_failed;
}

void close_file(FileHandle handle) {
  dos::close(static_cast<uint16_t>(handle));
}

}  // namespace y2k::platform

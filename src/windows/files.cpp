// The target file through Win32 handles: one-byte reads and writes at an
// offset, each going to the file at once. The file system finds the name in
// any case, as DOS does.
#include "files.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>

#include "../core/errors.h"
#include "../core/platform.h"
#include "../core/target.h"
#include "screen.h"

namespace y2k::platform {
namespace {

constexpr DWORD not_a_normal_file =
    FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
    FILE_ATTRIBUTE_DEVICE;

// The core's names are plain ASCII.
void widen(const char* name, wchar_t (&wide)[MAX_PATH]) {
  int i = 0;
  for (; name[i] != '\0' && i < MAX_PATH - 1; ++i) {
    wide[i] = static_cast<unsigned char>(name[i]);
  }
  wide[i] = L'\0';
}

DWORD attributes_of(const char* name) {
  wchar_t wide[MAX_PATH];
  widen(name, wide);
  return GetFileAttributesW(wide);
}

HANDLE handle_of(FileHandle handle) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(handle));
}

OVERLAPPED at_offset(uint32_t offset) {
  OVERLAPPED position{};
  position.Offset = offset;
  return position;
}

}  // namespace

Presence file_present(const char* name, Look& look) {
  windows::screen_flush();  // a look on a slow share must not hide the answer
  look.attributes = attributes_of(name);
  return look.attributes != INVALID_FILE_ATTRIBUTES &&
                 (look.attributes & not_a_normal_file) == 0
             ? Presence::present
             : Presence::absent;
}

Error open_file(const char* name, const Look& look, Access access,
                FileHandle& handle) {
  bool reading_only = access == Access::read_only;
  // Refused as DOS refuses it, also for an administrator, whom the file
  // system would let write all the same.
  if (!reading_only && look.attributes != INVALID_FILE_ATTRIBUTES &&
      (look.attributes & FILE_ATTRIBUTE_READONLY)) {
    return error::cannot_open;
  }
  wchar_t wide[MAX_PATH];
  widen(name, wide);
  // OPEN_ALWAYS: created empty where it is missing; never truncated.
  HANDLE file = CreateFileW(
      wide, reading_only ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
      FILE_SHARE_READ, nullptr,
      access == Access::read_write_or_create ? OPEN_ALWAYS : OPEN_EXISTING,
      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return error::cannot_open;
  // The seam's handle is a number: the C runtime's for this handle.
  handle = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
  if (handle < 0) {
    CloseHandle(file);
    return error::cannot_open;
  }
  return error::none;
}

Error file_length(FileHandle handle, uint32_t& length) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle_of(handle), &size)) return error::read_failed;
  // A length beyond 32 bits must not pass for a supported one modulo 2^32.
  length = size.QuadPart > UINT32_MAX ? UINT32_MAX
                                      : static_cast<uint32_t>(size.QuadPart);
  return error::none;
}

Error read_byte(FileHandle handle, uint32_t offset, char& byte) {
  OVERLAPPED position = at_offset(offset);
  DWORD read;
  if (!ReadFile(handle_of(handle), &byte, 1, &read, &position)) {
    return GetLastError() == ERROR_HANDLE_EOF ? error::past_end
                                              : error::read_failed;
  }
  return read == 0 ? error::past_end : error::none;
}

Error write_bytes(FileHandle handle, uint32_t offset, const char* bytes,
                  uint16_t count) {
  OVERLAPPED position = at_offset(offset);
  DWORD written;
  if (!WriteFile(handle_of(handle), bytes, count, &written, &position)) {
    DWORD why = GetLastError();
    return why == ERROR_DISK_FULL || why == ERROR_HANDLE_DISK_FULL
               ? error::disk_full
               : error::write_failed;
  }
  return written < count ? error::disk_full : error::none;
}

Error sync_file(FileHandle handle) {
  windows::screen_flush();  // a flush can take seconds on a slow medium
  if (FlushFileBuffers(handle_of(handle))) return error::none;
  DWORD why = GetLastError();
  return why == ERROR_DISK_FULL || why == ERROR_HANDLE_DISK_FULL
             ? error::disk_full
             : error::write_failed;
}

void close_file(FileHandle handle) {
  _close(handle);
}

}  // namespace y2k::platform

namespace y2k::windows {

bool is_target(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION given, target;
  if (GetFileType(handle) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(handle, &given)) {
    return false;
  }
  wchar_t wide[MAX_PATH];
  platform::widen(target::name, wide);
  // No access asked for, and every kind of sharing granted: it opens even
  // while cmd holds the file for a redirection.
  HANDLE file = CreateFileW(
      wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool known = GetFileInformationByHandle(file, &target);
  CloseHandle(file);
  return known && given.dwVolumeSerialNumber == target.dwVolumeSerialNumber &&
         given.nFileIndexHigh == target.nFileIndexHigh &&
         given.nFileIndexLow == target.nFileIndexLow;
}

}  // namespace y2k::windows

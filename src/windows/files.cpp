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
#include "program.h"
#include "screen.h"
#include "write_all.h"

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

HANDLE handle_of(FileHandle handle) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(handle));
}

OVERLAPPED at_offset(uint32_t offset) {
  OVERLAPPED position{};
  position.Offset = offset;
  return position;
}

// A file as the file system knows it, whatever its name.
struct Identity {
  DWORD volume, index_high, index_low;
};

bool identity_of(HANDLE file, Identity& identity) {
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(file) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(file, &info)) {
    return false;
  }
  identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh,
              info.nFileIndexLow};
  return true;
}

// Standard output's identity, taken at the first look, and whether it is
// one of the files the run matched by name or opened, as with
// "y2kpatch >> velk1.exe": the report must go into none of them.
Identity output;
enum class Output : uint8_t { not_yet_known, not_a_file, known };
Output output_known = Output::not_yet_known;
bool output_into_target = false;

bool output_is_a_file() {
  if (output_known == Output::not_yet_known) {
    output_known = identity_of(GetStdHandle(STD_OUTPUT_HANDLE), output)
                       ? Output::known
                       : Output::not_a_file;
  }
  return output_known == Output::known;
}

void compare_with_output(HANDLE file) {
  Identity identity;
  if (output_is_a_file() && identity_of(file, identity) &&
      identity.volume == output.volume &&
      identity.index_high == output.index_high &&
      identity.index_low == output.index_low) {
    output_into_target = true;
  }
}

// Every file in the folder whose name is name in any case, long or short:
// NTFS and FAT hold one at most, a folder that tells case apart (wine's on
// Linux, one marked case-sensitive on Windows 10) more. No access asked
// for, and every kind of sharing granted: each opens even while cmd holds
// it for a redirection.
void compare_every_spelling(const wchar_t* name) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(L"*", &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (lstrcmpiW(found.cFileName, name) != 0 &&
        lstrcmpiW(found.cAlternateFileName, name) != 0) {
      continue;
    }
    HANDLE file =
        CreateFileW(found.cFileName, 0,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    compare_with_output(file);
    CloseHandle(file);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// What tells that there is no file of the name: none, no such folder, or
// a name wine cannot take for a file (a FIFO) and Windows cannot follow
// (a socket's reparse point).
bool means_no_file(DWORD why) {
  return why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND ||
         why == ERROR_INVALID_NAME || why == ERROR_INVALID_PARAMETER ||
         why == ERROR_CANT_ACCESS_FILE;
}

// One line on standard error, after what the dialogue has shown, with the
// error's number: its text would come in the system's language and code
// page, which the console may not show.
void say_cannot_look(DWORD why) {
  windows::screen_flush();
  char number[12];
  char* digit = number + sizeof number;
  *--digit = '\0';
  do *--digit = static_cast<char>('0' + why % 10);
  while ((why /= 10) != 0);
  HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
  const char* line[] = {windows::program_name,
                        ": cannot look for VELK1.EXE here (Windows error ",
                        digit, ")\r\n"};
  for (const char* part : line) windows::write_all(errors, part);
}

}  // namespace

Presence file_present(const char* name, Look& look) {
  windows::screen_flush();  // a look on a slow share must not hide the answer
  wchar_t wide[MAX_PATH];
  widen(name, wide);
  if (output_is_a_file()) compare_every_spelling(wide);
  look.attributes = GetFileAttributesW(wide);
  if (look.attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD why = GetLastError();
    if (means_no_file(why)) return Presence::absent;
    say_cannot_look(why);
    return Presence::could_not_look;
  }
  return (look.attributes & not_a_normal_file) == 0 ? Presence::present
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
  // wine opens a FIFO put in the file's place since the look, as a pipe
  // that a read would wait on for ever.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return error::no_file;
  }
  compare_with_output(file);  // made since the look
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

bool output_is_target() {
  return platform::output_into_target;
}

}  // namespace y2k::windows

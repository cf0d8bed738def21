// The target file through Win32 handles: one-byte reads and writes at an
// offset, each going to the file at once. The file system finds the name in
// any case, as DOS does.
#include "files.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <winternl.h>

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

// A file as the file system knows it, whatever its name, and how many
// names it has (NTFS's hard links, a Linux file's under wine).
struct Identity {
  DWORD volume, index_high, index_low, links;
};

bool identity_of(HANDLE file, Identity& identity) {
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(file) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(file, &info)) {
    return false;
  }
  identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh,
              info.nFileIndexLow, info.nNumberOfLinks};
  return true;
}

// What wine gives a standard stream it made of one of its Linux
// descriptors (started from a Linux shell, as "wine y2kpatch.exe 2>>
// velk1.exe"): the file's index, but no volume, for which
// GetFileInformationByHandle fails. ntdll's own query asks for the index
// alone; the volume stays 0, unknown.
bool index_of(HANDLE file, Identity& identity) {
  using Query = LONG(WINAPI*)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, ULONG);
  constexpr ULONG file_internal_information = 6;
  auto query =
      reinterpret_cast<Query>(reinterpret_cast<void (*)()>(GetProcAddress(
          GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationFile")));
  IO_STATUS_BLOCK status;
  LARGE_INTEGER index;
  if (GetFileType(file) != FILE_TYPE_DISK || query == nullptr ||
      query(file, &status, &index, sizeof index, file_internal_information) !=
          0) {
    return false;
  }
  identity = {0, static_cast<DWORD>(index.HighPart), index.LowPart, 1};
  return true;
}

// Standard output and standard error, each as the first look found it, and
// whether it is one of the files the run matched by name or opened, as with
// "y2kpatch >> velk1.exe" or "2>> VELK1.EXE": nothing may go into either
// then.
struct Stream {
  enum class State : uint8_t { not_yet_known, not_a_file, known };
  DWORD which;
  State state = State::not_yet_known;
  Identity identity{};
  bool into_target = false;
};
Stream streams[] = {{STD_OUTPUT_HANDLE}, {STD_ERROR_HANDLE}};

void compare_with_streams(const Identity& file) {
  for (Stream& stream : streams) {
    if (stream.state == Stream::State::not_yet_known) {
      HANDLE handle = GetStdHandle(stream.which);
      stream.state = identity_of(handle, stream.identity) ||
                             index_of(handle, stream.identity)
                         ? Stream::State::known
                         : Stream::State::not_a_file;
    }
    // Where wine could not say the stream's volume, the index alone: a
    // file of the same index on another volume would keep a line out for
    // nothing, which the exit status still tells.
    const Identity& known = stream.identity;
    if (stream.state == Stream::State::known &&
        (known.volume == 0 || file.volume == known.volume) &&
        file.index_high == known.index_high &&
        file.index_low == known.index_low) {
      stream.into_target = true;
    }
  }
}

// Byte order, as the POSIX program lists the spellings.
bool comes_before(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b);
}

void copy_name(const char* name, char (&to)[MAX_PATH]) {
  int i = 0;
  for (; name[i] != '\0' && i < MAX_PATH - 1; ++i) to[i] = name[i];
  to[i] = '\0';
}

// A name the look matched, for the lines that name it: ASCII but for a
// letter that only folds to one of the target's (the Kelvin sign), which
// is shown as "?".
void note(Look& look, const wchar_t* wide, DWORD links) {
  char name[MAX_PATH];
  int i = 0;
  for (; wide[i] != L'\0' && i < MAX_PATH - 1; ++i) {
    name[i] = wide[i] < 0x80 ? static_cast<char>(wide[i]) : '?';
  }
  name[i] = '\0';
  // Inserted in byte order; past the last place a name drops out.
  int at = look.count < Look::listed ? look.count : Look::listed;
  for (; at > 0 && comes_before(name, look.names[at - 1]); --at) {
    if (at < Look::listed) copy_name(look.names[at - 1], look.names[at]);
  }
  if (at < Look::listed) copy_name(name, look.names[at]);
  if (at == 0) look.links = links;
  ++look.count;
}

// Every file in the folder whose name is name in any case, long or short:
// NTFS and FAT hold one at most, a folder that tells case apart (wine's on
// Linux, one marked case-sensitive on Windows 10) more. Each is opened
// with no access asked for and every kind of sharing granted, so that it
// opens even while cmd holds it for a redirection, to be told apart from
// the standard streams and to count its links.
void look_at_every_spelling(const wchar_t* name, Look& look) {
  look.count = 0;
  look.links = 1;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(L"*", &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if ((found.dwFileAttributes &
         (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0 ||
        (lstrcmpiW(found.cFileName, name) != 0 &&
         lstrcmpiW(found.cAlternateFileName, name) != 0)) {
      continue;
    }
    Identity identity{};
    identity.links = 1;
    HANDLE file =
        CreateFileW(found.cFileName, 0,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      if (identity_of(file, identity)) compare_with_streams(identity);
      CloseHandle(file);
    }
    note(look, found.cFileName, identity.links);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// What the lines on standard error are made of, in one piece.
struct Line {
  char text[MAX_PATH * (Look::listed + 3) + 256];
  size_t length = 0;
  Line& operator<<(const char* part) {
    while (*part != '\0' && length < sizeof text) text[length++] = *part++;
    return *this;
  }
};

// One line on standard error, after what the dialogue has shown; none
// where standard error is the target.
void say(Line& what) {
  windows::screen_flush();
  if (windows::stream_is_target(STD_ERROR_HANDLE)) return;
  Line line;
  line << windows::program_name << ": ";
  for (size_t i = 0; i < what.length; ++i) {
    if (line.length < sizeof line.text) line.text[line.length++] = what.text[i];
  }
  line << "\r\n";
  windows::write_all(GetStdHandle(STD_ERROR_HANDLE), line.text, line.length);
}

// Which of them VELK itself opens cannot be known.
void say_which_spellings(const Look& look) {
  Line what;
  what << "more than one spelling of VELK1.EXE here (";
  for (int i = 0; i < look.count && i < Look::listed; ++i) {
    what << (i > 0 ? ", " : "") << look.names[i];
  }
  if (look.count > Look::listed) what << ", ...";
  what << "): rename all but the one VELK uses";
  say(what);
}

// A hard link (which a user may take for a backup) would change with the
// target, though the user never named it.
void say_other_names(const char* name) {
  Line what;
  what << name
       << " has other names too (hard links), which would change with it: "
          "give it its own copy with copy "
       << name << " velk1.new && move /y velk1.new " << name;
  say(what);
}

// What tells that there is no file of the name: none, no such folder, or
// a name wine cannot take for a file (a FIFO) and Windows cannot follow
// (a socket's reparse point).
bool means_no_file(DWORD why) {
  return why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND ||
         why == ERROR_INVALID_NAME || why == ERROR_INVALID_PARAMETER ||
         why == ERROR_CANT_ACCESS_FILE;
}

// With the error's number: its text would come in the system's language
// and code page, which the console may not show.
void say_cannot_look(DWORD why) {
  char number[12];
  char* digit = number + sizeof number;
  *--digit = '\0';
  do *--digit = static_cast<char>('0' + why % 10);
  while ((why /= 10) != 0);
  Line what;
  what << "cannot look for VELK1.EXE here (Windows error " << digit << ")";
  say(what);
}

}  // namespace

Presence file_present(const char* name, Look& look) {
  windows::screen_flush();  // a look on a slow share must not hide the answer
  wchar_t wide[MAX_PATH];
  widen(name, wide);
  look_at_every_spelling(wide, look);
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
  if (look.count > 1) {
    say_which_spellings(look);
    return error::cannot_open;
  }
  if (look.count == 1 && look.links > 1) {
    say_other_names(look.names[0]);
    return error::cannot_open;
  }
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
  // Made since the look, or given another name since.
  Identity identity;
  if (identity_of(file, identity)) {
    compare_with_streams(identity);
    if (identity.links > 1) {
      CloseHandle(file);
      say_other_names(look.count == 1 ? look.names[0] : name);
      return error::cannot_open;
    }
  }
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

bool stream_is_target(DWORD which) {
  for (const platform::Stream& stream : platform::streams) {
    if (stream.which == which) return stream.into_target;
  }
  return false;
}

void look_at_the_target_names(const char* name) {
  wchar_t wide[MAX_PATH];
  platform::widen(name, wide);
  platform::Look look;
  platform::look_at_every_spelling(wide, look);
}

}  // namespace y2k::windows

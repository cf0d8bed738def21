// Short named wrappers for the INT 21h services the programs use, each
// stating its registers once.
#pragma once

#include <stdint.h>

namespace dos {

struct FarPointer {
  uint16_t offset, segment;
};

// The result of a file service: ok, and AX (a count, a handle, or the DOS
// error code when not ok).
struct Result {
  bool ok;
  uint16_t value;
};

inline constexpr uint16_t error_file_not_found = 2;
// A critical error failed the service (answered Fail, or Ignore on DOS 2:
// see file_service).
inline constexpr uint16_t error_failed_on_critical_error = 0x53;

// Process and memory.
uint16_t version();  // major in the high byte; 0 before DOS 2
void resize_own_block(uint16_t paragraphs);
[[noreturn]] void terminate_at_once();  // INT 20h, for DOS 1
[[noreturn]] void exit(uint8_t status);
void print_string(const char* text);  // up to "$"

// Ctrl-Break checking: sets the new state and returns the old one.
uint8_t exchange_ctrl_break(uint8_t state);
FarPointer get_vector(uint8_t number);
void set_vector(uint8_t number, FarPointer handler);
void set_vector(uint8_t number, void (*handler)());

// Files.
// Writes out what DOS holds of every disk and forgets it: the next call
// reads the disk in the drive, which may be another floppy by then.
void reset_disks();
void set_dta(void* dta);
// Fails with AX the error: 2 or 18 where there is no such file.
Result find_first(const char* name, uint16_t attributes);
// AL's access code, in the compatibility sharing mode.
inline constexpr uint8_t read_only_access = 0x00, read_write_access = 0x02;
Result open(const char* name, uint8_t access);
Result create(const char* name, uint16_t attributes);
bool seek(uint16_t handle, uint8_t method, uint32_t offset, uint32_t& position);
Result read(uint16_t handle, void* buffer, uint16_t count);
Result write(uint16_t handle, const void* buffer, uint16_t count);
bool commit(uint16_t handle);  // 68h, from DOS 3.30 on
Result duplicate(uint16_t handle);
// False where DOS could not write out what it held for the file.
bool close(uint16_t handle);

}  // namespace dos

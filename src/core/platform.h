// The seam: what each platform provides to the core, at link time.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "errors.h"
#include "look.h"
#include "text.h"

namespace y2k::platform {

// The screen. Texts are code page 437 and hold no control character.
void clear_screen();
void write_text(Text text);
void write_line_end();
void write_bell();  // sounds; draws nothing and moves nothing

// Waits for one key press and returns its character code, 0 for a key
// that has none (cursor and function keys, Alt combinations, Ctrl-Break).
unsigned char read_key();

// Used only for the run-time error report.
void write_standard_output(const char* bytes, size_t length);

// Files. Every Error result is error::none or a run-time error number.
using FileHandle = int;

// What a presence test found: a normal, read-only or archive file of that
// name is present, anything else absent. Where looking itself failed for
// another reason than the name not being there (a drive that died, no
// descriptor left), the file may be there all the same: could_not_look,
// and the platform has said why where it can.
enum class Presence : uint8_t { absent, present, could_not_look };
// What the look found goes into look, for the open that follows: each
// platform's own Look (look.h in its folder), which the core only holds
// and hands on.
Presence file_present(const char* name, Look& look);
// How a file is opened: for reading and writing, created empty if missing,
// as DOS's record access opens it; or, never creating it, for reading only
// or for reading and writing. None truncates. A file whose read-only mark
// is set (DOS's attribute, no write permission on POSIX) is not opened for
// writing: error::cannot_open.
enum class Access : uint8_t { read_write_or_create, read_only, read_write };

// Opens the file that look, a presence test of the same name just made,
// found, as it found it (DOS its attributes, POSIX the name's spelling);
// where it found none, the name as given. Never waits: where something
// that is no file has taken the name since the look (a FIFO, a device),
// error::no_file, as the look would have said. Where the look matched more
// than one spelling of the name, or the file has other names (hard links)
// that a change would reach, error::cannot_open, said where it can be.
Error open_file(const char* name, const Look& look, Access access,
                FileHandle& handle);
Error file_length(FileHandle handle, uint32_t& length);
Error read_byte(FileHandle handle, uint32_t offset, char& byte);
// All count bytes at offset in one write, so that nothing can end the
// process between them; fewer taken is error::disk_full.
Error write_bytes(FileHandle handle, uint32_t offset, const char* bytes,
                  uint16_t count);
// Returns once what was written is on the disk.
Error sync_file(FileHandle handle);
void close_file(FileHandle handle);

// While held, nothing from outside ends the run: what would (a signal, a
// console event) waits until the release and then takes effect.
void hold_interruptions();
void release_interruptions();

}  // namespace y2k::platform

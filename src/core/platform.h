// The seam: what each platform's room provides to the core, at link time,
// and every clause a room keeps. After each clause, the rows that check it:
// "patch NAME" and "undo NAME" are the shared states of
// tests/support/target_states.h and "keys" its shared keys, which every
// suite runs on its own room (ctest -L host, dos, freedos, wine, web); "core
// NAME" a test or a table's row in tests/core, which checks on the fake what
// the core asks of a room; "host NAME", "dos NAME" and so on a room's own
// rows, where only that room can make the case.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "errors.h"
#include "look.h"
#include "text.h"

namespace y2k::platform {

// The screen. Texts are code page 437, hold no control character and are
// no longer than longest_text (text.h); each is shown whole, every
// character as the room's screen has it (the umlauts at least). What was
// written is on the screen before read_key waits, before
// write_standard_output, and before a look or a sync, either of which can
// take seconds.
//   every row (its screen, compared byte for byte with expected.h);
//   host InjectedTarget.ASlowSyncShowsTheAnswerAndTheAnnouncementFirst
// clear_screen empties the screen and puts the cursor at its top left;
// where the terminal is not known to (TERM=dumb, vt52, none), the
// dialogue starts on a fresh line instead.
//   every row; host Table/TerminalThatCannotClear.*,
//   Table/TerminalThatClears.*
// write_line_end moves the cursor to the start of the next row.
void clear_screen();
void write_text(Text text);
void write_line_end();
void write_bell();  // sounds; draws nothing and moves nothing
//   patch and undo declined, keys n (the bell between "Nein." and "Ok...")

// Waits for one key press and returns its character code in code page
// 437, letters in the case typed; 0 for a key that has none (cursor and
// function keys, Alt combinations, Ctrl-Break). Ctrl-C is a key like any
// other (3), never the end of the run. A key typed before the question
// counts; the whole of what one key sends is taken, and nothing after it.
// The pages alone leave the keys that a browser and a screen reader move,
// read and reload with (cursor_up, ctrl_c, ctrl_break among the keys) to
// them, and wait on past them.
//   keys j, J, n, enter, esc, cursor_up, f1, ctrl_c, ctrl_break;
//   undo capitals (J); core MainRoutineRun.TakesOnlyTheFirstKeyAndAsksOnce;
//   dos Keys/n_then_j; freedos undo_ctrl_break; host
//   Terminal.TakesAKeyTypedBeforeTheProgramStarted
unsigned char read_key();

// Used only for the run-time error report, written byte for byte, its NUL
// too. A room that can tell what standard output is leaves the report out
// where that is the target or another spelling of it: the exit status
// still tells.
//   core FailingCall (every row); host report_into_target,
//   report_appended_to_target, Hostile.AReportIntoABrokenPipeKeepsTheStatus;
//   wine report_appended_to_target; freedos redirected_report
void write_standard_output(const char* bytes, size_t length);

// Files. Every Error result is error::none or one of these (errors.h):
//   cannot_open (-24)  the open refused: a read-only mark, the file gone
//                      for an access that does not create it, two spellings
//   read_failed (-13)  the length or a read failed
//   past_end (90)      a read at or past the end
//   write_failed (-13) a write or a sync failed
//   disk_full (-28)    fewer bytes written than asked, or no room found at
//                      the write or the sync (a quota too)
//   no_file (2)        the open found no file after all (see open_file)
// and never another: the report shows the number, and the documentation
// explains only these.
//   core FailingCall (each number's screen and report); docs documentation;
//   freedos write_protected, undo_write_protected (a critical error, failed)
using FileHandle = int;

// What a presence test found. The name matches in any case (VELK1.EXE,
// velk1.exe, Velk1.Exe), as DOS finds it. A normal, read-only or archive
// file of that name is present, a link to one too. Anything else in its
// place is absent: a folder, a hidden or system file, a FIFO, a device, a
// dangling link.
//   patch capitals, undo capitals, patch absent, undo absent, patch
//   directory; core Fake/not_a_normal_file; dos Targets/hidden,
//   Targets/system; freedos hidden, undo_hidden, system; host mixed_case,
//   fifo, dangling_link, link_to_unpatched
// Where looking itself failed for another reason than the name not being
// there (a drive that died, a folder that cannot be listed, no descriptor
// left), the file may be there all the same: could_not_look, after the
// room has said why, once, where it can. y2kpatch takes it for absent and
// says nothing more; y2kundo for an open that failed. A room that cannot
// tell a failed look apart (the page) says absent.
//   core FaultLoop.* (a failing look ends with the failed look's status);
//   host Host/UnreadableFolder.*, Injected/UnreadableFolder.*
// Where the folder holds the name in more than one spelling, a room that
// can see them all (host, Windows, web) lets the open refuse: it cannot
// know which one VELK opens.
//   host Table/TwoSpellings.*, Undo.ChangesNeitherOfTwoSpellings; wine
//   TwoWritableSpellingsUnderWine.*; web two spellings
enum class Presence : uint8_t { absent, present, could_not_look };
// What the look found goes into look, for the open that follows: each
// room's own Look (look.h in its folder), which the core only holds and
// hands on, always to the open right after that look.
//   every core case (the fake checks each open's look is the last one)
Presence file_present(const char* name, Look& look);
// How a file is opened: for reading and writing, created empty if missing,
// as DOS's record access opens it; or, never creating it, for reading only
// or for reading and writing. None truncates. A file whose read-only mark
// is set (DOS's attribute, no write permission on POSIX, Windows' read-only
// attribute) is not opened for writing, for root and an administrator too:
// error::cannot_open.
//   core Fake/vanished (made empty), Undo.SaysSoWhereTheFileWentWhileItAsked
//   (not made); core FailingCall open_read_only, undo Fake/read_only; host
//   read_only, vanished_before_open, replaced_before_open,
//   link_put_in_before_open; dos Targets/read_only,
//   Targets/read_only_attribute; freedos read_only_attribute,
//   undo_read_only_attribute; wine read_only
// The page makes no file: there y2kpatch's access is read and write.
enum class Access : uint8_t { read_write_or_create, read_only, read_write };

// Opens the file that look, a presence test of the same name just made,
// found, as it found it (DOS its attributes, POSIX the name's spelling);
// where it found none, the name as given. Never waits: where something
// that is no file has taken the name since the look (a FIFO, a device),
// error::no_file, as the look would have said.
//   patch capitals, undo capitals; core Fake/no_file_at_the_open,
//   Undo.TakesNoFileAtTheOpenForNone; host
//   BothPrograms/HeldCall.*/fifo_before_the_open_*; wine fifo
// Where the look matched more than one spelling, or the file has other
// names (hard links) that a change would reach under a name the user never
// gave, also where one is made between the look and the open:
// error::cannot_open, after the room has said why, once, where it can.
//   host Table/TwoSpellings.*, Table/SecondName.*,
//   BothPrograms/HeldCall.*/link_made_before_the_open_*; wine
//   TwoWritableSpellingsUnderWine.*, second_name, undo second_name
Error open_file(const char* name, const Look& look, Access access,
                FileHandle& handle);
// The file's length as it is now, asked anew at each call: the core asks
// again after the write, for a file cut short meanwhile. Beyond 32 bits,
// UINT32_MAX, never the length modulo 2^32.
//   patch one_byte_short, one_byte_long, empty, undo one_byte_short; core
//   Patchit.SaysNoSuccessWhereTheFileWasCutShortDuringTheWrite,
//   Undo.SaysNoSuccessWhereTheFileWasCutShortDuringTheWrite; host
//   BothPrograms/HeldCall.*/cut_short_while_the_write_waits_*,
//   Target.ALengthBeyond32BitsIsAWrongVersion
Error file_length(FileHandle handle, uint32_t& length);
// The byte at offset as the file holds it now, whatever its value.
//   patch patched, half_patched, pair_10, pair_21, pair_91, pair_nul; undo
//   half_29, half_10, pair_21; core FailingCall read, read_past_end,
//   Undo.WritesNothingWhereTheFileChangedWhileItAsked; dos
//   Imitated/dos200_failing_read
Error read_byte(FileHandle handle, uint32_t offset, char& byte);
// All count bytes at offset in one write, so that nothing can end the
// process between them; fewer taken is error::disk_full. A limit on the
// file's size refuses the write like any error, and ends nothing.
//   core FaultLoop.* (a kill and a power cut before each call), FailingCall
//   write, write_disk_full; host
//   InjectedHostile.AKillAtTheWriteLeavesOneYearOrTheOther,
//   InjectedUndo.AKillAtTheWriteLeavesTheOldPairOr19,
//   file_size_limit_before_the_site, file_size_limit_between_the_bytes,
//   undo file_size_limit; dos Imitated/dos200_failing_write,
//   Imitated/dos500_failing_write
Error write_bytes(FileHandle handle, uint32_t offset, const char* bytes,
                  uint16_t count);
// Returns once what was written is on the disk, the device's own cache
// included where the system can say so; a disk found full only here is
// error::disk_full.
//   core Patchit.SaysSuccessOnlyOnceTheBytesAreOnTheDisk, FailingCall sync,
//   sync_disk_full; host sync_error, sync_disk_full, sync_over_quota, undo
//   sync_error, sync_disk_full; dos Imitated/dos320_failing_flush,
//   Imitated/dos330_failing_commit
Error sync_file(FileHandle handle);
// Cannot fail. The core closes every file it opened before the run ends.
//   core FaultLoop.* (no handle left open)
void close_file(FileHandle handle);

// While held, nothing from outside ends the run: what would (a signal, a
// console event, the page closed) waits until the release and then takes
// effect. The core holds them around the write of the site, its sync and
// the length after it, and any put-back; no write or sync is made
// unheld. A room where nothing from outside ends a run (DOS, whose Ctrl-C
// and Ctrl-Break are keys) holds nothing.
//   core FaultLoop.* (no write unheld); host
//   Injected/SignalBetweenTheWrites.WaitsForTheSecondByte
void hold_interruptions();
void release_interruptions();

}  // namespace y2k::platform

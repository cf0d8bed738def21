// Y2KPATCH.COM and Y2KUNDO.COM on a real DOS kernel under qemu, started
// from AUTOEXEC.BAT, answered once the question is on the screen; every
// screen cell, the cursor, the exit status as the shell hands it on, and
// the target's bytes read back from the floppy. Built once for each kernel:
// KERNEL names it (freedos, msdos4), SUITE the tests (FreeDos, MsDos).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "expected.h"
#include "qemu_dos.h"
#include "scratch.h"
#include "target_states.h"
#include "text_screen.h"

namespace {

// Where the program and the target are, and how it is started.
enum class Layout {
  on_b,       // both on B:, started there
  from_a,     // the program on A:, started as A:\ after B:
  one_drive,  // both on the boot floppy, A:
};

struct Case {
  const char* name;
  const char* program = "Y2KPATCH";
  // QMP's key codes of the answer, pressed together once it is asked;
  // none where nothing is asked.
  std::vector<std::string> keys = {"j"};
  const char* file = "VELK1.EXE";
  std::optional<std::string> bytes;  // none: there is no such file
  std::string attributes = "";       // mattrib's flags
  std::string shown = "";  // after the dialogue's question or the heading
  int exit_status = 0;
  std::optional<std::string> bytes_after;  // none: none made
  Layout layout = Layout::on_b;
  bool write_protected = false;  // the floppy, in qemu
  bool redirected = false;       // standard output into OUT.TXT
  bool full = false;             // no free cluster left
  bool folder = false;           // a folder of the target's name
  // B:'s floppy changed at the question for another that holds the same
  // target among other files; bytes_after is then the other's.
  bool floppy_changed = false;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << c.name;
}

std::string heading(const Case& c) {
  return std::string(c.program) == "Y2KPATCH" ? expected::dialogue
                                              : expected::undo::heading;
}

constexpr qemu_dos::Kernel kernel = qemu_dos::Kernel::KERNEL;

class SUITE : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    std::string missing = qemu_dos::missing(kernel);
    if (missing.empty()) return;
    if (std::getenv("CI") != nullptr) FAIL() << missing;
    GTEST_SKIP() << missing;
  }
};

TEST_P(SUITE, LeavesTheScreenStatusAndTargetItShould) {
  const Case& c = GetParam();
  scratch::Folder folder;
  qemu_dos::Boot boot{.kernel = kernel, .folder = folder.path()};
  std::string program = std::string(c.program) + ".COM";
  std::string program_bytes = scratch::read_file(
      c.program == std::string("Y2KPATCH") ? Y2KPATCH_COM : Y2KUNDO_COM);
  std::string command = c.redirected ? std::string(c.program) + " > OUT.TXT"
                                     : std::string(c.program);

  std::string done = qemu_dos::with_status(kernel, "A:\\DONE");
  std::optional<qemu_dos::Disk> b, other;
  if (c.layout == Layout::one_drive) {
    boot.files_on_a.push_back({program, program_bytes});
    if (c.bytes) boot.files_on_a.push_back({c.file, *c.bytes});
    boot.autoexec = {command, done};
  } else {
    b = qemu_dos::Disk::floppy(folder.file("B.IMG"));
    if (c.layout == Layout::from_a) {
      boot.files_on_a.push_back({program, program_bytes});
      command = "A:\\" + command;
    } else {
      b->put(program, program_bytes);
    }
    if (c.bytes) b->put(c.file, *c.bytes, c.attributes);
    if (c.folder) b->make_folder(c.file);
    if (c.full) {
      b->fill("FULL.BIN");
      ASSERT_EQ(b->free_bytes(), 0);
    }
    boot.b = b->image();
    boot.b_write_protected = c.write_protected;
    boot.autoexec = {"B:", command, done};
  }
  // The other floppy's target in the clusters of the first's, after a file
  // as long as the program, so that what DOS holds of the first leads it to
  // the right bytes; and a file after the target.
  std::vector<std::pair<std::string, std::string>> others;
  if (c.floppy_changed) {
    others = {{"NOTES.TXT", std::string(program_bytes.size(), 'n')},
              {"LATER.TXT", "later\r\n"}};
    other = qemu_dos::Disk::floppy(folder.file("OTHER.IMG"));
    other->put(others[0].first, others[0].second);
    if (c.bytes) other->put(c.file, *c.bytes);
    other->put(others[1].first, others[1].second);
  }

  qemu_dos::Machine machine(boot);
  if (!c.keys.empty()) {
    ASSERT_TRUE(machine.wait_for(expected::prompt))
        << text_screen::characters(machine.screen());
    if (other) {
      machine.change_b(other->image());
      // A user's moment between the floppy and the key: at least one tick
      // of the clock, and well within the two seconds in which DOS takes a
      // floppy for the same without a change line, as the BIOS says here.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    machine.press(c.keys);
  }
  int status = machine.wait_for_done();
  std::string screen = machine.screen();
  int row = machine.cursor_row(), column = machine.cursor_column();
  EXPECT_TRUE(machine.end()) << "DONE.COM did not end qemu";

  std::string report =
      c.exit_status == 0 ? "" : expected::report(c.exit_status);
  text_screen::Screen want =
      text_screen::render(heading(c) + c.shown + (c.redirected ? "" : report));
  std::string cells = text_screen::cells(want);
  EXPECT_EQ(text_screen::characters(screen), text_screen::characters(cells));
  EXPECT_TRUE(screen == cells) << "the attributes differ";
  EXPECT_EQ(row, want.row);
  EXPECT_EQ(column, want.column);
  EXPECT_EQ(status, c.exit_status);

  qemu_dos::Disk disk = other ? *other
                        : b   ? *b
                              : qemu_dos::Disk::existing(folder.file("A.IMG"));
  // A folder stays one: DOS opens none as a file.
  std::optional<std::string> after = c.folder ? std::nullopt : disk.get(c.file);
  EXPECT_EQ(after.has_value(), c.bytes_after.has_value());
  if (after && c.bytes_after) {
    EXPECT_TRUE(*after == *c.bytes_after) << "the target's bytes differ";
  }
  if (c.redirected) {
    EXPECT_EQ(disk.get("OUT.TXT"), report);
  }
  // Nothing read from the first floppy is written onto the other, which
  // keeps its files, and the first, taken out, is as it was.
  if (other) {
    EXPECT_TRUE(other->consistent()) << "fsck.fat finds the other floppy hurt";
    for (const auto& [name, bytes] : others) {
      EXPECT_EQ(other->get(name), bytes) << name;
    }
    EXPECT_TRUE(b->consistent()) << "fsck.fat finds the first floppy hurt";
    EXPECT_TRUE(b->get(c.file) == c.bytes) << "the first floppy's target";
  }
}

const std::string unpatched = expected::target("19");
const std::string patched = expected::target("20");
const std::string success =
    expected::confirmed + expected::patching + expected::patched;
namespace undo = expected::undo;
const std::string asked = undo::question + expected::confirmed;

// The shared keys as QMP presses them: Ctrl-C and Ctrl-Break, which the
// real kernel sees too, are a no like any other key.
const std::map<std::string, std::vector<std::string>> chords = {
    {"j", {"j"}},
    {"J", {"shift", "j"}},
    {"n", {"n"}},
    {"enter", {"ret"}},
    {"esc", {"esc"}},
    {"cursor_up", {"up"}},
    {"f1", {"f1"}},
    {"ctrl_c", {"ctrl", "c"}},
    {"ctrl_break", {"ctrl", "pause"}}};

// The states every platform's suite runs both programs on.
std::vector<Case> shared_states() {
  std::vector<Case> rows;
  for (const target_states::Patch& s : target_states::patch()) {
    rows.push_back({.name = s.name,
                    .file = s.file,
                    .bytes = s.bytes,
                    .shown = expected::confirmed + s.after_yes,
                    .bytes_after = s.bytes_after,
                    .folder = s.folder});
  }
  for (const target_states::Undo& s : target_states::undo()) {
    rows.push_back({.name = s.name,
                    .program = "Y2KUNDO",
                    .keys = s.key == 0 ? std::vector<std::string>{}
                                       : chords.at(std::string(1, s.key)),
                    .file = s.file,
                    .bytes = s.bytes,
                    .shown = s.after_heading,
                    .bytes_after = s.bytes_after});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Shared, SUITE, testing::ValuesIn(shared_states()),
                         [](const auto& info) {
                           return std::string(info.param.program) + "_" +
                                  info.param.name;
                         });

// The shared keys at y2kpatch's question, and Ctrl-Break, whose routine
// both programs share, at y2kundo's.
std::vector<Case> shared_keys() {
  std::vector<Case> rows;
  for (const target_states::Key& k : target_states::keys) {
    rows.push_back({.name = k.name,
                    .keys = chords.at(k.name),
                    .bytes = unpatched,
                    .shown = k.yes ? success : expected::declined,
                    .bytes_after = k.yes ? patched : unpatched});
  }
  rows.push_back({.name = "undo_ctrl_break",
                  .program = "Y2KUNDO",
                  .keys = chords.at("ctrl_break"),
                  .bytes = patched,
                  .shown = undo::patched + undo::question + expected::declined,
                  .bytes_after = patched});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Keys, SUITE, testing::ValuesIn(shared_keys()),
                         testing::PrintToStringParamName());

// What only a real kernel shows: its own critical error on a
// write-protected floppy, answered Fail by the program; the read-only
// attribute as the kernel keeps it; drives, redirection and a full disk.
INSTANTIATE_TEST_SUITE_P(
    Kernel, SUITE,
    testing::Values(Case{.name = "write_protected",
                         .bytes = unpatched,
                         .shown = expected::confirmed + expected::patching,
                         .exit_status = expected::status::io_error,
                         .bytes_after = unpatched,
                         .write_protected = true},
                    Case{.name = "undo_write_protected",
                         .program = "Y2KUNDO",
                         .bytes = patched,
                         .shown = undo::patched + asked,
                         .exit_status = expected::status::io_error,
                         .bytes_after = patched,
                         .write_protected = true},
                    Case{.name = "read_only_attribute",
                         .bytes = unpatched,
                         .attributes = "+r",
                         .shown = expected::confirmed,
                         .exit_status = expected::status::cannot_open,
                         .bytes_after = unpatched},
                    Case{.name = "undo_read_only_attribute",
                         .program = "Y2KUNDO",
                         .bytes = patched,
                         .attributes = "+r",
                         .shown = undo::patched + asked,
                         .exit_status = expected::status::cannot_open,
                         .bytes_after = patched},
                    Case{.name = "redirected_report",
                         .bytes = unpatched,
                         .attributes = "+r",
                         .shown = expected::confirmed,
                         .exit_status = expected::status::cannot_open,
                         .bytes_after = unpatched,
                         .redirected = true},
                    // Not found: nothing after the yes, nothing changed.
                    Case{.name = "hidden",
                         .bytes = unpatched,
                         .attributes = "+h",
                         .shown = expected::confirmed,
                         .bytes_after = unpatched},
                    Case{.name = "system",
                         .bytes = unpatched,
                         .attributes = "+s",
                         .shown = expected::confirmed,
                         .bytes_after = unpatched},
                    Case{.name = "undo_hidden",
                         .program = "Y2KUNDO",
                         .keys = {},
                         .bytes = patched,
                         .attributes = "+h",
                         .shown = undo::no_target,
                         .bytes_after = patched},
                    Case{.name = "program_on_a_target_on_b",
                         .bytes = unpatched,
                         .shown = success,
                         .bytes_after = patched,
                         .layout = Layout::from_a},
                    Case{.name = "one_drive",
                         .bytes = unpatched,
                         .shown = success,
                         .bytes_after = patched,
                         .layout = Layout::one_drive},
                    Case{.name = "no_free_cluster",
                         .bytes = unpatched,
                         .shown = success,
                         .bytes_after = patched,
                         .full = true}),
    testing::PrintToStringParamName());

// Another floppy in B: at the question, which y2kundo has looked at by
// then, and y2kpatch read its program file from.
INSTANTIATE_TEST_SUITE_P(FloppyChanged, SUITE,
                         testing::Values(Case{.name = "at_the_question",
                                              .bytes = unpatched,
                                              .shown = success,
                                              .bytes_after = patched,
                                              .floppy_changed = true},
                                         Case{.name = "undo_at_the_question",
                                              .program = "Y2KUNDO",
                                              .bytes = patched,
                                              .shown = undo::patched + asked +
                                                       undo::undone,
                                              .bytes_after = unpatched,
                                              .floppy_changed = true}),
                         testing::PrintToStringParamName());

}  // namespace

// Y2KPATCH.COM in DOSBox: every screen cell, the cursor, the exit status,
// standard output and the target's bytes, for each key and target state.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dosbox.h"
#include "expected.h"
#include "program_cases.h"
#include "scratch.h"
#include "target_states.h"
#include "text_screen.h"

namespace {

using scratch::file;
using scratch::Setup;

struct Case {
  const char* name;
  std::string keys;
  Setup setup;
  std::string after_prompt;  // from the answer on
  int exit_status;
  std::string standard_output;
  std::string file;  // on C:, or on the floppy where there is one
  std::string bytes_after;
  std::string floppy = "";
  bool unprivileged = false;
  std::string machine = "svga_s3";
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << c.name;
}

Setup floppy_file(const std::string& bytes, const std::string& attributes) {
  return [=](const scratch::Folder& folder) {
    dosbox::make_floppy(folder.file("a.img"), "VELK1.EXE", bytes, attributes);
  };
}

const std::string unpatched = expected::target("19");
const std::string patched = expected::target("20");
const std::string ja = expected::confirmed;
const std::string nein = expected::declined;
const std::string success =
    expected::confirmed + expected::patching + expected::patched;
const std::string wrong = expected::confirmed + expected::wrong_version;
const std::string short_one =
    expected::target("19", expected::supported_length - 1);
const std::string long_one =
    expected::target("19", expected::supported_length + 1);
const std::string no_write = expected::report(expected::status::cannot_open);
const std::string write_error = expected::report(expected::status::io_error);

void need_dosbox() {
  if (dosbox::available()) return;
  if (std::getenv("CI") != nullptr)
    FAIL() << "DOSBox and mtools are needed in CI";
  GTEST_SKIP() << "DOSBox or mtools missing; scripts/test installs them";
}

// Every cell and the cursor as the dialogue leaves them, then the status
// and standard output.
void expect_screen(const dosbox::Outcome& outcome,
                   const std::string& transcript, int exit_status,
                   const std::string& standard_output) {
  text_screen::Screen want = text_screen::render(transcript);
  EXPECT_EQ(outcome.screen, text_screen::cells(want));
  EXPECT_EQ(outcome.cursor_row, want.row);
  EXPECT_EQ(outcome.cursor_column, want.column);
  EXPECT_EQ(outcome.exit_status, exit_status);
  EXPECT_EQ(outcome.standard_output, standard_output);
}

void expect_end(const dosbox::Outcome& outcome, const std::string& after_prompt,
                int exit_status, const std::string& standard_output) {
  expect_screen(outcome, expected::dialogue + after_prompt, exit_status,
                standard_output);
}

// None made where there was none.
void expect_no_target_file(const scratch::Folder& folder) {
  EXPECT_EQ(scratch::files_named(folder, "velk1.exe"),
            std::vector<std::string>{});
}

// Every case runs in DOSBox: without it, skipped (failed in CI).
template <typename Param>
class InDosBox : public testing::TestWithParam<Param> {
 protected:
  void SetUp() override { need_dosbox(); }
};

class DosProgram : public InDosBox<Case> {};

TEST_P(DosProgram, LeavesTheScreenStatusAndTargetItShould) {
  const Case& c = GetParam();
  scratch::Folder folder;
  c.setup(folder);

  dosbox::Outcome outcome = dosbox::run({.folder = folder.path(),
                                         .keys = c.keys,
                                         .floppy = c.floppy,
                                         .unprivileged = c.unprivileged,
                                         .machine = c.machine});

  expect_end(outcome, c.after_prompt, c.exit_status, c.standard_output);
  if (!c.file.empty()) {
    std::string bytes =
        c.floppy.empty()
            ? scratch::read_file(folder.file(c.file))
            : dosbox::read_from_floppy(folder.file(c.floppy), c.file);
    EXPECT_TRUE(bytes == c.bytes_after) << "the target's bytes changed";
  } else if (c.floppy.empty()) {
    expect_no_target_file(folder);
  }
}

const Setup target = file("velk1.exe", unpatched);

// DOS keys as the BIOS buffer holds them: scan code and character, by the
// shared table's names.
std::string key_word(const std::string& name) {
  for (auto [key, word] : {
           std::pair{"j", "246A"}, std::pair{"J", "244A"},
           std::pair{"n", "316E"}, std::pair{"enter", "1C0D"},
           std::pair{"esc", "011B"}, std::pair{"cursor_up", "4800"},
           std::pair{"f1", "3B00"}, std::pair{"ctrl_c", "2E03"},
           std::pair{"ctrl_break", "0000"},  // as the BIOS stores it
       }) {
    if (name == key) return word;
  }
  ADD_FAILURE() << "no key word for " << name;
  return std::string();
}

INSTANTIATE_TEST_SUITE_P(SharedKeys, DosProgram,
                         testing::ValuesIn(program_cases::keys<Case>(key_word)),
                         testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(
    Keys, DosProgram,
    testing::Values(
        // Only the first key counts; the rest stay in the buffer.
        Case{"n_then_j", "316E 246A", target, nein, 0, "", "velk1.exe",
             unpatched}),
    testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(
    Shared, DosProgram,
    testing::ValuesIn(program_cases::states<Case>(key_word)),
    testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(
    Targets, DosProgram,
    testing::Values(
        Case{"read_only", "246A", file("velk1.exe", unpatched, 0444), ja,
             expected::status::cannot_open, no_write, "velk1.exe", unpatched,
             "", true},
        Case{"floppy", "246A", floppy_file(unpatched, "-a"), success, 0, "",
             "VELK1.EXE", patched, "a.img"},
        // FAT images in DOSBox do not enforce the attribute themselves.
        Case{"read_only_attribute", "246A", floppy_file(unpatched, "+r"), ja,
             expected::status::cannot_open, no_write, "VELK1.EXE", unpatched,
             "a.img"},
        Case{"hidden", "246A", floppy_file(unpatched, "+h"), ja, 0, "",
             "VELK1.EXE", unpatched, "a.img"},
        Case{"system", "246A", floppy_file(unpatched, "+s"), ja, 0, "",
             "VELK1.EXE", unpatched, "a.img"},
        // Video memory at B000h instead of B800h.
        Case{"monochrome", "246A", target, success, 0, "", "velk1.exe", patched,
             "", false, "hercules"}),
    testing::PrintToStringParamName());

// A real DOS below what DOSBox shows: an older version, and a disk that
// fails where DOSBox never does, through RUNNER's imitation. No success line
// before the bytes are on the disk, whatever the version.
struct DiskCase {
  const char* name;
  std::string imitation;
  std::string after_prompt;
  int exit_status;
  std::string standard_output;
  std::string bytes_after;
};

std::ostream& operator<<(std::ostream& out, const DiskCase& c) {
  return out << c.name;
}

class DiskError : public InDosBox<DiskCase> {};

TEST_P(DiskError, NeverReportsSuccessForBytesNotOnTheDisk) {
  const DiskCase& c = GetParam();
  scratch::Folder folder;
  scratch::write_file(folder.file("velk1.exe"), unpatched);

  dosbox::Outcome outcome = dosbox::run(
      {.folder = folder.path(), .keys = "246A", .imitation = c.imitation});

  expect_end(outcome, c.after_prompt, c.exit_status, c.standard_output);
  EXPECT_TRUE(scratch::read_file(folder.file("velk1.exe")) == c.bytes_after)
      << "the target's bytes changed";
}

const std::string announced = expected::confirmed + expected::patching;

INSTANTIATE_TEST_SUITE_P(
    Imitated, DiskError,
    testing::Values(
        // No commit below 3.30: closing a duplicate is the commit.
        DiskCase{"dos320_failing_flush", "/DOS=3.20,flush", announced,
                 expected::status::io_error, write_error, unpatched},
        // DOS 2 knows no Fail: Ignore, and the error noted all the same.
        DiskCase{"dos200_failing_write", "/DOS=2.00,write", announced,
                 expected::status::io_error, write_error, unpatched},
        DiskCase{"dos200_failing_read", "/DOS=2.00,read", ja,
                 expected::status::io_error, write_error, unpatched},
        DiskCase{"dos330_failing_commit", "/DOS=3.30,flush", announced,
                 expected::status::io_error, write_error, unpatched},
        DiskCase{"dos500_failing_write", "/DOS=5.00,write", announced,
                 expected::status::io_error, write_error, unpatched},
        DiskCase{"dos320", "/DOS=3.20,none", success, 0, "", patched},
        DiskCase{"dos200", "/DOS=2.00,none", success, 0, "", patched}),
    testing::PrintToStringParamName());

// Y2KUNDO.COM: it looks first, asks only where there is something to
// take back, and leaves "19" or what was there, on older DOS versions and
// failing disks too.
struct UndoCase {
  const char* name;
  std::string keys;  // empty: nothing is asked
  Setup setup;
  std::string outcome;  // what follows the heading
  int exit_status;
  // Of velk1.exe, or of VELK1.EXE on the floppy; none: no such file.
  std::optional<std::string> bytes_after;
  std::string imitation = "";
  std::string floppy = "";
  std::string file = "velk1.exe";  // on C:; on the floppy it is VELK1.EXE
};

std::ostream& operator<<(std::ostream& out, const UndoCase& c) {
  return out << c.name;
}

class DosUndo : public InDosBox<UndoCase> {};

TEST_P(DosUndo, SaysWhatItFoundAndLeavesTheRightBytes) {
  const UndoCase& c = GetParam();
  scratch::Folder folder;
  c.setup(folder);

  dosbox::Outcome outcome = dosbox::run({.folder = folder.path(),
                                         .program = "Y2KUNDO.COM",
                                         .keys = c.keys,
                                         .floppy = c.floppy,
                                         .imitation = c.imitation});

  expect_screen(outcome, expected::undo::heading + c.outcome, c.exit_status,
                c.exit_status == 0 ? "" : expected::report(c.exit_status));
  if (!c.bytes_after) {
    expect_no_target_file(folder);
    return;
  }
  std::string bytes =
      c.floppy.empty()
          ? scratch::read_file(folder.file(c.file))
          : dosbox::read_from_floppy(folder.file(c.floppy), "VELK1.EXE");
  EXPECT_TRUE(bytes == *c.bytes_after) << "the target's bytes changed";
}

namespace undo = expected::undo;
const std::string asked = undo::question + expected::confirmed;
const Setup patched_target = file("velk1.exe", patched);

std::vector<UndoCase> shared_undo_states() {
  std::vector<UndoCase> rows;
  for (const target_states::Undo& s : target_states::undo()) {
    rows.push_back({.name = s.name,
                    .keys = s.key == 0 ? "" : key_word(std::string(1, s.key)),
                    .setup = scratch::file_if(s.file, s.bytes),
                    .outcome = s.after_heading,
                    .exit_status = 0,
                    .bytes_after = s.bytes_after,
                    .file = s.file});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Shared, DosUndo,
                         testing::ValuesIn(shared_undo_states()),
                         testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(States, DosUndo,
                         testing::Values(
                             // Found and read, but not opened for writing.
                             UndoCase{
                                 .name = "read_only_attribute",
                                 .keys = "246A",
                                 .setup = floppy_file(patched, "+r"),
                                 .outcome = undo::patched + asked,
                                 .exit_status = expected::status::cannot_open,
                                 .bytes_after = patched,
                                 .floppy = "a.img"}),
                         testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(
    Imitated, DosUndo,
    testing::Values(UndoCase{"dos500_failing_write", "246A", patched_target,
                             undo::patched + asked, expected::status::io_error,
                             patched, "/DOS=5.00,write"},
                    UndoCase{"dos330_failing_commit", "246A", patched_target,
                             undo::patched + asked, expected::status::io_error,
                             patched, "/DOS=3.30,flush"},
                    UndoCase{"dos320_failing_flush", "246A",
                             file("velk1.exe", expected::target("29")),
                             undo::half_patched + asked,
                             expected::status::io_error, expected::target("29"),
                             "/DOS=3.20,flush"},
                    UndoCase{"dos200", "246A", patched_target,
                             undo::patched + asked + undo::undone, 0, unpatched,
                             "/DOS=2.00,none"}),
    testing::PrintToStringParamName());

}  // namespace

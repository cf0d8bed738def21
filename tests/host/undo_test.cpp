// y2kundo, the real program on a pseudo-terminal: it looks first, asks only
// where there is something to take back, and leaves "19" or what was there.
#include <errno.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "pty_run.h"
#include "scratch.h"
#include "screens.h"
#include "target_states.h"

namespace {

namespace undo = screens::undo;
using scratch::file;
using scratch::Setup;

// Rows are filled by position in the tables below and by designated initializers in shared_states,
// so reordering or inserting members affects both. Members with a default may be left off the end
// of a row.
struct Case {
  const char* name;
  Setup setup;
  std::string typed;    // empty: nothing is asked, nothing typed
  std::string outcome;  // what follows the heading
  int exit_status;
  std::string file;  // the file to look at afterwards, if any
  std::string bytes_after;
  // Runs last before the program starts, so it can override what the test put into the session.
  // Null leaves the session as it is.
  std::function<void(pty::Session&)> adjust = nullptr;
  std::string absent_after = "";  // no file of it, in any case, afterwards
};

// PrintToStringParamName builds the test's name from this output, so a row's name must be unique
// in its suite and hold only letters, digits and underscores.
std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << c.name;
}

class UndoState : public testing::TestWithParam<Case> {};

TEST_P(UndoState, SaysWhatItFoundAndLeavesTheRightBytes) {
  const Case& c = GetParam();
  scratch::Folder folder;
  c.setup(folder);
  pty::Session session = {
      .folder = folder.path(), .undo = true, .typed = c.typed};
  if (c.adjust) c.adjust(session);

  pty::Outcome outcome = pty::run(session);

  // The whole screen is compared, so a row whose outcome lacks the question also proves that none
  // was asked.
  EXPECT_EQ(outcome.screen, undo::heading + c.outcome);
  EXPECT_EQ(outcome.exit_status, c.exit_status);
  EXPECT_EQ(outcome.standard_output,
            c.exit_status == 0 ? "" : screens::report(c.exit_status));
  EXPECT_TRUE(outcome.settings_restored);
  if (!c.file.empty()) {
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both binary files on a mismatch.
    EXPECT_TRUE(scratch::read_file(folder.file(c.file)) == c.bytes_after)
        << "the target's bytes changed";
  }
  if (!c.absent_after.empty()) {
    EXPECT_EQ(scratch::files_named(folder, c.absent_after),
              std::vector<std::string>{})
        << "made where there was none";
  }
}

const std::string unpatched = screens::target("19");
const std::string patched = screens::target("20");
// The question with the yes that answers it. It goes after the line that says what was found.
const std::string asked = undo::question + screens::confirmed;
const std::string short_one =
    screens::target("20", screens::supported_length - 1);

// The name is captured by copy because the returned function runs long after the argument is gone.
// The session's environment is replaced, not added to.
std::function<void(pty::Session&)> fault(const std::string& name) {
  return [=](pty::Session& session) {
    session.environment = pty::with_fault(name);
  };
}

std::vector<Case> shared_states() {
  std::vector<Case> rows;
  for (const target_states::Undo& s : target_states::undo()) {
    // A state with bytes_after fills file and leaves absent_after empty; one without does the
    // reverse, so the test checks either the bytes or the absence. A key of 0 becomes an empty
    // string, not a string holding a NUL.
    rows.push_back({.name = s.name,
                    .setup = scratch::file_if(s.file, s.bytes),
                    .typed = s.key == 0 ? "" : std::string(1, s.key),
                    .outcome = screens::shown(s.after_heading),
                    .exit_status = 0,
                    .file = s.bytes_after ? s.file : "",
                    .bytes_after = s.bytes_after.value_or(""),
                    .absent_after = s.bytes_after ? "" : s.file});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Shared, UndoState, testing::ValuesIn(shared_states()),
                         testing::PrintToStringParamName());

// In both rows the file can be read, so the finding and the question still appear and only the
// change fails. The limit is 100 * 1024 = 102400 bytes, so the second row depends on the patch
// site lying beyond that offset.
INSTANTIATE_TEST_SUITE_P(
    Host, UndoState,
    testing::Values(
        Case{"read_only", file("velk1.exe", patched, 0444), "j",
             undo::patched + asked, expected::status::cannot_open, "velk1.exe",
             patched},
        // ulimit -f 100: the write is refused, and "20" stays.
        Case{"file_size_limit", file("velk1.exe", patched), "j",
             undo::patched + asked, expected::status::io_error, "velk1.exe",
             patched, [](pty::Session& s) { s.file_size_limit = 100 * 1024; }}),
    testing::PrintToStringParamName());

// The number after the colon is the errno the sync reports, and it decides the exit status: EIO
// gives 243, ENOSPC gives 228. Both rows expect the bytes the file began with, although it is the
// sync that fails. The second starts from "29", so ending with "20" or "19" would fail it.
INSTANTIATE_TEST_SUITE_P(
    Injected, UndoState,
    testing::Values(
        Case{"sync_error", file("velk1.exe", patched), "j",
             undo::patched + asked, expected::status::io_error, "velk1.exe",
             patched, fault("sync_error:" + std::to_string(EIO))},
        Case{"sync_disk_full", file("velk1.exe", screens::target("29")), "j",
             undo::half_patched + asked, expected::status::disk_full,
             "velk1.exe", screens::target("29"),
             fault("sync_error:" + std::to_string(ENOSPC))}),
    testing::PrintToStringParamName());

// Nothing to look at: it says so, asks nothing and makes no file.
TEST(Undo, MakesNoFileWhereThereIsNone) {
  scratch::Folder folder;

  pty::Outcome outcome = pty::run({.folder = folder.path(), .undo = true});

  EXPECT_EQ(outcome.screen, undo::heading + undo::no_target);
  EXPECT_EQ(outcome.exit_status, 0);
  // The keyword struct is needed here, because the function stat hides the type of the same name.
  struct stat status;
  EXPECT_NE(stat(folder.file("velk1.exe").c_str(), &status), 0);
  EXPECT_NE(stat(folder.file("VELK1.EXE").c_str(), &status), 0);
}

TEST(Undo, ChangesNeitherOfTwoSpellings) {
  scratch::Folder folder;
  scratch::write_file(folder.file("velk1.exe"), patched);
  // This needs a file system that tells case apart; elsewhere the second write would land in the
  // first file and leave a single spelling.
  scratch::write_file(folder.file("VELK1.EXE"), patched);

  pty::Outcome outcome = pty::run({.folder = folder.path(), .undo = true});

  EXPECT_EQ(outcome.screen,
            undo::heading +
                "y2kundo: more than one spelling of VELK1.EXE here (VELK1.EXE, "
                "velk1.exe): rename all but the one VELK uses\r\n");
  EXPECT_EQ(outcome.exit_status, expected::status::cannot_open);
  EXPECT_TRUE(scratch::read_file(folder.file("velk1.exe")) == patched);
  EXPECT_TRUE(scratch::read_file(folder.file("VELK1.EXE")) == patched);
}

// SIGKILL cannot be held back: the one write is all there is of the change.
TEST(InjectedUndo, AKillAtTheWriteLeavesTheOldPairOr19) {
  scratch::Folder folder;
  scratch::write_file(folder.file("velk1.exe"), screens::target("29"));

  pty::Outcome outcome =
      pty::run({.folder = folder.path(),
                .undo = true,
                .typed = "j",
                .environment = pty::with_fault("signal_after_write:9")});

  // Without this check a fault that never struck would pass, as a finished run leaves "19" too.
  // The terminal settings are not checked, since a process ended by SIGKILL cannot restore them.
  EXPECT_EQ(outcome.signal, SIGKILL);
  std::string bytes = scratch::read_file(folder.file("velk1.exe"));
  // Whole files are compared, so a stray change outside the site fails as well.
  EXPECT_TRUE(bytes == unpatched || bytes == screens::target("29"))
      << "the site holds " << bytes.substr(screens::site, 2);
}

TEST(Undo, WithoutATerminalSaysSoOnceAndTouchesNothing) {
  scratch::Folder folder;
  scratch::write_file(folder.file("velk1.exe"), patched);

  // The second argument selects y2kundo; without it the same call runs y2kpatch.
  pty::Detached outcome = pty::run_without_terminal(folder.path(), true);

  EXPECT_EQ(outcome.exit_status, 1);
  // Position 0 means the message must open standard error, with nothing before it.
  EXPECT_EQ(outcome.standard_error.find("y2kundo: needs a terminal"), 0u);
  EXPECT_TRUE(scratch::read_file(folder.file("velk1.exe")) == patched);
}

}  // namespace

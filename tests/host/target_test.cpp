// Every state of the target, on a real file system, through the real
// program.
#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "program_cases.h"
#include "pty_run.h"
#include "scratch.h"
#include "screens.h"
#include "target_states.h"

namespace {

using scratch::file;
using scratch::Setup;

struct Target {
  const char* name;
  Setup setup;
  std::string outcome;  // what follows "Ja"
  int exit_status;
  std::string standard_output;
  std::string file;  // the file to look at afterwards
  std::string bytes_after;
  std::function<void(pty::Session&)> adjust = nullptr;  // how the run differs
  std::string absent_after = "";  // no file of it, in any case, afterwards
};

std::ostream& operator<<(std::ostream& out, const Target& t) {
  return out << t.name;
}

const std::string unpatched = screens::target("19");
const std::string patched = screens::target("20");
const std::string short_one =
    screens::target("19", screens::supported_length - 1);
const std::string long_one =
    screens::target("19", screens::supported_length + 1);
const std::string no_write = screens::report(expected::status::cannot_open);
const std::string write_error = screens::report(expected::status::io_error);
const std::string disk_full = screens::report(expected::status::disk_full);

// Standard output on the target itself, and a run that ends in a report.
std::function<void(pty::Session&)> output_into_target(bool appends) {
  return [=](pty::Session& session) {
    session.environment = pty::with_fault("read_error");
    session.redirects = {{STDOUT_FILENO, "velk1.exe", appends}};
  };
}

std::function<void(pty::Session&)> fault(const std::string& name) {
  return [=](pty::Session& session) {
    session.environment = pty::with_fault(name);
  };
}

std::function<void(pty::Session&)> file_size_limit(long bytes) {
  return [=](pty::Session& session) { session.file_size_limit = bytes; };
}

class TargetState : public testing::TestWithParam<Target> {};

TEST_P(TargetState, ShowsItsOutcomeAndLeavesTheRightBytes) {
  const Target& t = GetParam();
  scratch::Folder folder;
  t.setup(folder);

  pty::Session session = {.folder = folder.path(), .typed = "j"};
  if (t.adjust) t.adjust(session);

  pty::Outcome outcome = pty::run(session);

  EXPECT_EQ(outcome.screen, screens::dialogue + screens::confirmed + t.outcome);
  EXPECT_EQ(outcome.exit_status, t.exit_status);
  EXPECT_EQ(outcome.standard_output, t.standard_output);
  EXPECT_TRUE(outcome.settings_restored);
  if (!t.file.empty()) {
    EXPECT_TRUE(scratch::read_file(folder.file(t.file)) == t.bytes_after)
        << "the target's bytes changed";
  }
  if (!t.absent_after.empty()) {
    EXPECT_EQ(scratch::files_named(folder, t.absent_after),
              std::vector<std::string>{})
        << "made where there was none";
  }
}

std::vector<Target> shared_states() {
  std::vector<Target> rows;
  for (const target_states::Patch& s : target_states::patch()) {
    rows.push_back({.name = s.name,
                    .setup = program_cases::setup_of(s),
                    .outcome = screens::shown(s.after_yes),
                    .exit_status = 0,
                    .standard_output = "",
                    .file = s.bytes_after ? s.file : "",
                    .bytes_after = s.bytes_after.value_or(""),
                    .absent_after = s.bytes_after ? "" : s.file});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Shared, TargetState,
                         testing::ValuesIn(shared_states()),
                         testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(
    Host, TargetState,
    testing::Values(
        Target{"mixed_case", file("Velk1.Exe", unpatched), screens::patched, 0,
               "", "Velk1.Exe", patched},
        Target{"read_only", file("velk1.exe", unpatched, 0444), "",
               expected::status::cannot_open, no_write, "velk1.exe", unpatched},
        Target{"fifo",
               [](auto& f) { mkfifo(f.file("velk1.exe").c_str(), 0644); }, "",
               0, "", "", ""},
        Target{
            "dangling_link",
            [](auto& f) { symlink("gone.exe", f.file("velk1.exe").c_str()); },
            "", 0, "", "", ""},
        Target{"link_to_unpatched",
               [](auto& f) {
                 scratch::write_file(f.file("real.exe"), unpatched);
                 symlink("real.exe", f.file("velk1.exe").c_str());
               },
               screens::patched, 0, "", "real.exe", patched},
        // ulimit -f 100: the write refused; at 113,214 bytes it takes only
        // the first byte, a short write, and that one is put back.
        Target{"file_size_limit_before_the_site", file("velk1.exe", unpatched),
               screens::patching, expected::status::io_error, write_error,
               "velk1.exe", unpatched, file_size_limit(100 * 1024)},
        Target{"file_size_limit_between_the_bytes",
               file("velk1.exe", unpatched), screens::patching,
               expected::status::disk_full, disk_full, "velk1.exe", unpatched,
               file_size_limit(113214)}),
    testing::PrintToStringParamName());

// Faults put in by the shim, which only a dynamically linked program loads.
INSTANTIATE_TEST_SUITE_P(
    Injected, TargetState,
    testing::Values(
        // The report must not overwrite the target's first bytes, nor be
        // appended to it.
        Target{"report_into_target", file("velk1.exe", unpatched), "",
               expected::status::io_error, "", "velk1.exe", unpatched,
               output_into_target(false)},
        Target{"report_appended_to_target", file("velk1.exe", unpatched), "",
               expected::status::io_error, "", "velk1.exe", unpatched,
               output_into_target(true)},
        // Between the look and the open, as another user of the folder
        // could: nothing is made where the link points.
        Target{"link_put_in_before_open", file("velk1.exe", unpatched), "",
               expected::status::cannot_open, no_write, "", "",
               fault("link_before_open:gone.exe"), "gone.exe"},
        Target{"vanished_before_open", file("velk1.exe", unpatched),
               screens::wrong_version, 0, "", "velk1.exe", "",
               fault("vanish_before_open")},
        // Removed and copied anew between the look and the open: the
        // exclusive create finds it there again.
        Target{"replaced_before_open", file("velk1.exe", unpatched),
               screens::patched, 0, "", "velk1.exe", patched,
               fault("replace_before_open")},
        // The sync, where NFS, btrfs and quotas find a full disk, fails
        // once the bytes are on the disk: they must be put back, and that
        // put-back itself synced.
        Target{"sync_disk_full", file("velk1.exe", unpatched),
               screens::patching, expected::status::disk_full, disk_full,
               "velk1.exe", unpatched,
               fault("sync_error:" + std::to_string(ENOSPC))},
        Target{"sync_over_quota", file("velk1.exe", unpatched),
               screens::patching, expected::status::disk_full, disk_full,
               "velk1.exe", unpatched,
               fault("sync_error:" + std::to_string(EDQUOT))},
        Target{"sync_error", file("velk1.exe", unpatched), screens::patching,
               expected::status::io_error, write_error, "velk1.exe", unpatched,
               fault("sync_error:" + std::to_string(EIO))}),
    testing::PrintToStringParamName());

class TwoSpellings
    : public testing::TestWithParam<std::pair<std::string, std::string>> {};

// Which of the two VELK opens cannot be known: neither is changed, and the
// run ends as an open that failed, with a line that says why.
TEST_P(TwoSpellings, ChangeNeitherAndAreNamed) {
  auto [one, other] = GetParam();
  scratch::Folder folder;
  scratch::write_file(folder.file(one), unpatched);
  scratch::write_file(folder.file(other), unpatched);

  pty::Outcome outcome = pty::run({.folder = folder.path(), .typed = "j"});

  std::string names = one < other ? one + ", " + other : other + ", " + one;
  EXPECT_EQ(outcome.screen,
            screens::dialogue + screens::confirmed +
                "y2kpatch: more than one spelling of VELK1.EXE here (" + names +
                "): rename all but the one VELK uses\r\n");
  EXPECT_EQ(outcome.exit_status, expected::status::cannot_open);
  EXPECT_EQ(outcome.standard_output, no_write);
  EXPECT_TRUE(scratch::read_file(folder.file(one)) == unpatched);
  EXPECT_TRUE(scratch::read_file(folder.file(other)) == unpatched);
}
INSTANTIATE_TEST_SUITE_P(
    Table, TwoSpellings,
    testing::Values(
        std::pair<std::string, std::string>{"velk1.exe", "VELK1.EXE"},
        std::pair<std::string, std::string>{"VELK1.EXE", "Velk1.Exe"}));

struct ReportInto {
  const char* name;
  std::string output_into;  // one of velk1.exe and VELK1.EXE
  bool appends;
};

std::ostream& operator<<(std::ostream& out, const ReportInto& r) {
  return out << r.name;
}

class TwoSpellingsWithTheReportIntoOne
    : public testing::TestWithParam<ReportInto> {};

// The refusal's report must not go into either spelling, not only into the
// one the program would have opened.
TEST_P(TwoSpellingsWithTheReportIntoOne, ChangeNeither) {
  const ReportInto& r = GetParam();
  for (bool undo : {false, true}) {
    SCOPED_TRACE(undo ? "y2kundo" : "y2kpatch");
    scratch::Folder folder;
    scratch::write_file(folder.file("velk1.exe"), unpatched);
    scratch::write_file(folder.file("VELK1.EXE"), unpatched);

    pty::Outcome outcome =
        pty::run({.folder = folder.path(),
                  .undo = undo,
                  .typed = undo ? "" : "j",
                  .redirects = {{STDOUT_FILENO, r.output_into, r.appends}}});

    EXPECT_EQ(outcome.exit_status, expected::status::cannot_open);
    EXPECT_NE(outcome.screen.find("more than one spelling"), std::string::npos);
    EXPECT_TRUE(scratch::read_file(folder.file("velk1.exe")) == unpatched)
        << "velk1.exe changed";
    EXPECT_TRUE(scratch::read_file(folder.file("VELK1.EXE")) == unpatched)
        << "VELK1.EXE changed";
  }
}
INSTANTIATE_TEST_SUITE_P(
    Table, TwoSpellingsWithTheReportIntoOne,
    testing::Values(ReportInto{"read_write_lower", "velk1.exe", false},
                    ReportInto{"appended_lower", "velk1.exe", true},
                    ReportInto{"read_write_capitals", "VELK1.EXE", false},
                    ReportInto{"appended_capitals", "VELK1.EXE", true}),
    testing::PrintToStringParamName());

struct Link {
  const char* name;
  std::string target;  // its name in the folder
  std::string other;   // the name the link gives it, from the folder
};

std::ostream& operator<<(std::ostream& out, const Link& n) {
  return out << n.name;
}

class SecondName : public testing::TestWithParam<Link> {};

// A hard link (a user may take "ln velk1.exe velk1.bak" for a backup) would
// be changed with the target, though the user never named it: both
// programs refuse it, as they refuse two spellings, and say how to give
// the file a name of its own.
TEST_P(SecondName, IsRefusedByBothPrograms) {
  const Link& n = GetParam();
  for (bool undo : {false, true}) {
    SCOPED_TRACE(undo ? "y2kundo" : "y2kpatch");
    scratch::Folder folder;
    const std::string& bytes = undo ? patched : unpatched;
    std::filesystem::create_directory(folder.file("elsewhere"));
    scratch::write_file(folder.file(n.target), bytes);
    ASSERT_EQ(link(folder.file(n.target).c_str(), folder.file(n.other).c_str()),
              0);

    pty::Outcome outcome = pty::run(
        {.folder = folder.path(), .undo = undo, .typed = undo ? "" : "j"});

    std::string line =
        screens::other_names(undo ? "y2kundo" : "y2kpatch", n.target);
    EXPECT_EQ(outcome.screen,
              undo ? screens::undo::heading + line
                   : screens::dialogue + screens::confirmed + line);
    EXPECT_EQ(outcome.exit_status, expected::status::cannot_open);
    EXPECT_EQ(outcome.standard_output, no_write);
    EXPECT_TRUE(scratch::read_file(folder.file(n.target)) == bytes);
    EXPECT_TRUE(scratch::read_file(folder.file(n.other)) == bytes);
  }
}
INSTANTIATE_TEST_SUITE_P(
    Table, SecondName,
    testing::Values(Link{"beside_it", "velk1.exe", "velk1.bak"},
                    Link{"in_another_folder", "velk1.exe",
                         "elsewhere/velk1.exe"},
                    Link{"spelt_otherwise", "Velk1.Exe", "backup.exe"}),
    testing::PrintToStringParamName());

// What the dialogue has said is on the screen before a sync that takes
// seconds, so that the prompt does not seem to hang.
TEST(InjectedTarget, ASlowSyncShowsTheAnswerAndTheAnnouncementFirst) {
  scratch::Folder folder;
  scratch::write_file(folder.file("velk1.exe"), unpatched);

  pty::Outcome outcome =
      pty::run({.folder = folder.path(),
                .typed = "j",
                .environment = pty::with_fault("slow_sync:2500"),
                .look_after_typing_ms = 1000});

  EXPECT_EQ(outcome.screen_at_look,
            screens::dialogue + screens::confirmed + screens::patching);
  EXPECT_EQ(outcome.screen,
            screens::dialogue + screens::confirmed + screens::patched);
  EXPECT_EQ(outcome.exit_status, 0);
}

TEST(Target, ASecondRunFindsThePatch) {
  scratch::Folder folder;
  scratch::write_file(folder.file("velk1.exe"), unpatched);
  pty::run({.folder = folder.path(), .typed = "j"});

  pty::Outcome second = pty::run({.folder = folder.path(), .typed = "j"});

  EXPECT_EQ(second.screen,
            screens::dialogue + screens::confirmed + screens::already_patched);
}

// Past 4 GiB a length must not wrap round to the supported one.
TEST(Target, ALengthBeyond32BitsIsAWrongVersion) {
  scratch::Folder folder;
  std::string path = folder.file("velk1.exe");
  scratch::write_file(path, unpatched);
  std::filesystem::resize_file(path, (1ull << 32) + screens::supported_length);

  pty::Outcome outcome = pty::run({.folder = folder.path(), .typed = "j"});

  EXPECT_EQ(outcome.screen,
            screens::dialogue + screens::confirmed + screens::wrong_version);
  std::ifstream in(path, std::ios::binary);
  char site[2];
  in.seekg(screens::site).read(site, 2);
  EXPECT_EQ(std::string(site, 2), "19");
}

}  // namespace

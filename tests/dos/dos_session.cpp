// dos_session KERNEL OUT [--a DIR] [--c DIR] [--d DIR] [--b IMAGE]
//   [--full-a yes] < LINES
// Boots KERNEL (freedos or msdos4) with each folder as a drive (A: the boot
// floppy, C: and D: hard disks, B: an image as it is), types LINES at its
// shell's prompt as a user would, each once the prompt is there, and at
// the end gives each folder what its drive then holds (A:, without the
// system's files). MS-DOS 4.00's FC, ATTRIB and MORE are on A: and its
// path. --full-a leaves A: no free cluster, taken by FULL.BIN. For the
// recipe checks' shell. Each line is fields apart by tabs:
//   type LINE      typed, then Enter; waits for the next prompt
//   screen NAME    the whole screen at the prompt to OUT/NAME.screen
//   run NAME LINE [QUESTION KEYS]...
//                  the same on a cleared screen, each QUESTION answered
//                  with KEYS ("<enter>" for Enter, "<ctrl-c>") once it is
//                  on the screen; then the rows between the line and the prompt
//                  go to OUT/NAME, the whole screen to OUT/NAME.screen
//   program NAME LINE [QUESTION KEYS]...
//                  run, and the exit status to OUT/NAME.status
// Says what went wrong on standard error and ends with status 1.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "qemu_dos.h"
#include "scratch.h"
#include "screens.h"

namespace {

using namespace std::string_literals;

// MS-DOS 4.00's programs that LIESMICH's recipes call.
const std::vector<std::string> msdos_tools = {"FC.EXE", "ATTRIB.EXE",
                                              "MORE.COM"};

struct View {
  std::vector<std::string> rows;  // 25 of 80 characters, code page 437
  int row, column;
};

View look(qemu_dos::Machine& machine) {
  std::string cells = machine.screen();
  View view{{}, machine.cursor_row(), machine.cursor_column()};
  for (int r = 0; r < 25; ++r) {
    std::string row;
    for (int c = 0; c < 80; ++c) row += cells[(r * 80 + c) * 2];
    view.rows.push_back(row);
  }
  return view;
}

std::string trimmed(std::string row) {
  row.erase(row.find_last_not_of(" \0"s) + 1);
  return row;
}

std::string before_cursor(const View& v) {
  return v.row < 25 ? v.rows[v.row].substr(0, v.column) : "";
}

// The prompt ($P$G): the cursor just past a ">" that ends its row.
bool at_prompt(const View& v) {
  return before_cursor(v).ends_with(">") && v.row < 25 &&
         trimmed(v.rows[v.row]).size() == static_cast<std::size_t>(v.column);
}

bool on_screen(const View& v, const std::string& text) {
  for (const std::string& row : v.rows)
    if (row.find(text) != std::string::npos) return true;
  return false;
}

class Session {
 public:
  Session(qemu_dos::Machine& machine, qemu_dos::Kernel kernel, std::string out)
      : machine_(machine), kernel_(kernel), out_(std::move(out)) {}

  // Waits for the prompt, as a user waits before typing.
  View wait_for_prompt(int seconds = 60) {
    for (int tries = seconds * 100; tries > 0; --tries) {
      View v = look(machine_);
      if (at_prompt(v)) return v;
      usleep(10000);
    }
    throw std::runtime_error("no prompt came back:\n" + shown(look(machine_)));
  }

  // Types line and waits until the shell has echoed it, so that no key is
  // lost to a full buffer; then Enter, answering questions till the
  // prompt comes back.
  View enter(
      const std::string& line,
      const std::vector<std::pair<std::string, std::string>>& answers = {}) {
    wait_for_prompt();
    machine_.type(line);
    for (int tries = 1000; !before_cursor(look(machine_)).ends_with(line);) {
      if (--tries == 0)
        throw std::runtime_error("not echoed: " + line + "\n" +
                                 shown(look(machine_)));
      usleep(10000);
    }
    machine_.type("\r");
    std::size_t answered = 0;
    for (int tries = 6000; tries > 0; --tries) {
      View v = look(machine_);
      if (answered < answers.size() && on_screen(v, answers[answered].first)) {
        machine_.type(answers[answered++].second);
        continue;
      }
      if (at_prompt(v)) return v;
      usleep(10000);
    }
    throw std::runtime_error("no prompt after " + line + ":\n" +
                             shown(look(machine_)));
  }

  void run(const std::string& name, const std::string& line,
           const std::vector<std::pair<std::string, std::string>>& answers,
           bool status_too) {
    int echoed = enter("CLS").row;
    View v = enter(line, answers);
    // The blank row the shell puts before each prompt is no output.
    int end = v.row;
    while (end > echoed + 1 && trimmed(v.rows[end - 1]).empty()) --end;
    std::string output;
    for (int r = echoed + 1; r < end; ++r) output += trimmed(v.rows[r]) + "\n";
    scratch::write_file(out_ + "/" + name, screens::utf8(output));
    scratch::write_file(out_ + "/" + name + ".screen", shown(v));
    if (!status_too) return;
    View status = enter(qemu_dos::with_status(kernel_, "ECHO"));
    int said = status.row - 1;  // the last row with something on it
    while (said > 0 && trimmed(status.rows[said]).empty()) --said;
    scratch::write_file(out_ + "/" + name + ".status",
                        trimmed(status.rows[said]) + "\n");
  }

  static std::string shown(const View& v) {
    std::string text;
    for (const std::string& row : v.rows) text += trimmed(row) + "\n";
    return screens::utf8(text);
  }

 private:
  qemu_dos::Machine& machine_;
  qemu_dos::Kernel kernel_;
  std::string out_;
};

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> parts;
  std::stringstream in(line);
  std::string part;
  while (std::getline(in, part, '\t')) parts.push_back(part);
  return parts;
}

std::string keys(const std::string& text) {
  const std::pair<std::string, char> named[] = {{"<enter>", '\r'},
                                                {"<ctrl-c>", '\x03'}};
  std::string typed;
  for (std::size_t at = 0; at < text.size();) {
    bool found = false;
    for (const auto& [name, key] : named) {
      if (text.compare(at, name.size(), name) != 0) continue;
      typed += key;
      at += name.size();
      found = true;
      break;
    }
    if (!found) typed += text[at++];
  }
  return typed;
}

int session(int argc, char** argv) {
  if (argc < 3 || (argv[1] != "freedos"s && argv[1] != "msdos4"s))
    throw std::runtime_error("usage: dos_session freedos|msdos4 OUT ...");
  qemu_dos::Kernel kernel = argv[1] == "freedos"s ? qemu_dos::Kernel::freedos
                                                  : qemu_dos::Kernel::msdos4;
  std::string out = argv[2];
  std::map<std::string, std::string> drives;
  for (int i = 3; i + 1 < argc; i += 2) drives[argv[i]] = argv[i + 1];

  scratch::Folder folder;
  qemu_dos::Boot boot{.kernel = kernel, .folder = folder.path()};
  if (kernel == qemu_dos::Kernel::msdos4) {
    boot.tools = msdos_tools;
    boot.autoexec = {"PATH A:\\"};
  }
  std::vector<std::pair<char, qemu_dos::Disk>> hard_disks;
  for (char letter : {'c', 'd'}) {
    auto drive = drives.find(std::string("--") + letter);
    if (drive == drives.end()) continue;
    std::string image = folder.file(std::string(1, letter) + ".img");
    qemu_dos::Disk disk = qemu_dos::Disk::hard_disk(image);
    disk.put_tree(drive->second);
    boot.hard_disks.push_back(image);
    hard_disks.push_back({letter, disk});
  }
  if (drives.contains("--b")) boot.b = drives["--b"];
  boot.a_full = drives.contains("--full-a");
  if (drives.contains("--a")) {
    std::string files = drives["--a"];
    for (const auto& entry : std::filesystem::directory_iterator(files))
      boot.files_on_a.push_back(
          {entry.path().filename(), scratch::read_file(entry.path())});
  }

  bool ended;
  {
    qemu_dos::Machine machine(boot);
    Session s(machine, kernel, out);
    std::string line;
    while (std::getline(std::cin, line)) {
      std::vector<std::string> f = fields(line);
      if (f.size() == 2 && f[0] == "type") {
        s.enter(f[1]);
      } else if (f.size() == 2 && f[0] == "screen") {
        scratch::write_file(out + "/" + f[1] + ".screen",
                            Session::shown(s.wait_for_prompt()));
      } else if (f.size() >= 3 && f.size() % 2 == 1 &&
                 (f[0] == "run" || f[0] == "program")) {
        std::vector<std::pair<std::string, std::string>> answers;
        for (std::size_t i = 3; i + 1 < f.size(); i += 2)
          answers.push_back({f[i], keys(f[i + 1])});
        s.run(f[1], f[2], answers, f[0] == "program");
      } else {
        throw std::runtime_error("not a session line: " + line);
      }
    }
    s.wait_for_prompt();
    machine.type("A:\\DONE 0\r");
    if (machine.wait_for_done() != 0)
      throw std::runtime_error("DONE.COM did not come");
    ended = machine.end();
  }
  if (!ended) throw std::runtime_error("DONE.COM did not end qemu");

  for (auto& [letter, disk] : hard_disks)
    disk.get_tree(drives[std::string("--") + letter]);
  if (drives.contains("--a")) {
    qemu_dos::Disk a = qemu_dos::Disk::existing(folder.file("A.IMG"));
    a.get_tree(drives["--a"]);
    std::vector<std::string> system = qemu_dos::system_files(kernel);
    system.insert(system.end(), boot.tools.begin(), boot.tools.end());
    for (const std::string& name : system)
      std::remove((drives["--a"] + "/" + name).c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return session(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "dos_session: " << e.what() << "\n";
    return 1;
  }
}

// Prints one table of figures: program sizes, what a run reads and writes
// of the target and how many system calls it makes, the time of a declined
// run against the floor (a program that does only what a declined run
// must), and the time of a run on targets of 1 GiB and 64 GiB against the
// supported size. Times are medians over many rounds, and the declined run
// and the floor run side by side in each round, since machines are noisy.
// With the static y2kpatch too, its figures stand beside the dynamic one's;
// the other static programs (for other machines, which cannot run here)
// get a row for their size.
//
// Usage: benchmark Y2KPATCH FLOOR Y2KPATCH.COM [STATIC_Y2KPATCH [NAME=FILE...]]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "target.h"

namespace {

constexpr int rounds = 200;
constexpr off_t supported_length = y2k::target::supported_length;
constexpr off_t site = y2k::target::first_site;

// Runs argv in folder on a fresh pseudo-terminal with key typed ahead, and
// returns the wall time from fork to the end of the process.
double run_on_terminal(const std::vector<std::string>& argv,
                       const std::string& folder, const std::string& key) {
  int master, slave;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) < 0) return -1;
  if (!key.empty() && write(master, key.data(), key.size()) < 0) return -1;
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    int quiet = open("/dev/null", O_WRONLY);
    dup2(slave, STDIN_FILENO);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    close(master);
    close(slave);
    if (chdir(folder.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(slave);
  // Reading until the last slave descriptor closes ends with the process.
  char buffer[4096];
  while (read(master, buffer, sizeof buffer) > 0) {
  }
  waitpid(child, nullptr, 0);
  auto end = std::chrono::steady_clock::now();
  close(master);
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The median time of a run, over the rounds, after one that warms the
// caches.
double median_ms(const std::vector<std::string>& argv,
                 const std::string& folder, const std::string& key) {
  run_on_terminal(argv, folder, key);
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i)
    times.push_back(run_on_terminal(argv, folder, key));
  return median(times);
}

void make_target(const std::string& path, off_t length, const char* pair) {
  std::ofstream(path, std::ios::binary | std::ios::trunc);
  std::filesystem::resize_file(path, length);
  if (length > site + 1) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(site).write(pair, 2);
  }
}

struct Traced {
  long bytes_read = 0, bytes_written = 0, system_calls = 0;
};

// One run under strace: every system call, and the bytes moved on the
// target's descriptor.
Traced trace(const std::string& program, const std::string& folder,
             const std::string& key) {
  std::string log = folder + "/strace.log";
  run_on_terminal({"strace", "-f", "-y", "-o", log, program}, folder, key);
  Traced t;
  std::regex io(
      R"(^(?:\d+ +)?(p?read(?:64)?|p?write(?:64)?)\(\d+<[^>]*velk1\.exe>.*= (\d+)$)");
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.find("+++") != std::string::npos ||
        line.find("---") != std::string::npos)
      continue;
    if (line.find("resumed>") != std::string::npos) continue;
    ++t.system_calls;
    std::smatch m;
    if (std::regex_search(line, m, io)) {
      long n = std::stol(m[2]);
      (m[1].str().find("read") != std::string::npos ? t.bytes_read
                                                    : t.bytes_written) += n;
    }
  }
  return t;
}

long file_size(const std::string& path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0 ? s.st_size : -1;
}

// One row of the table: a figure for each program.
void print_row(const std::string& figure,
               const std::vector<std::string>& values) {
  std::printf("| %s |", figure.c_str());
  for (const std::string& value : values) std::printf(" %s |", value.c_str());
  std::printf("\n");
}

std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// The declined run against the floor, side by side: each round runs both,
// in turns, and gives one ratio. Returns the medians of the run, the floor
// and the ratios.
std::vector<double> against_the_floor(const std::string& program,
                                      const std::string& floor,
                                      const std::string& folder) {
  run_on_terminal({program}, folder, "n");
  run_on_terminal({floor}, folder, "n");
  std::vector<double> declined, yardstick, ratios;
  for (int i = 0; i < rounds; ++i) {
    double a, b;
    if (i % 2 == 0) {
      a = run_on_terminal({program}, folder, "n");
      b = run_on_terminal({floor}, folder, "n");
    } else {
      b = run_on_terminal({floor}, folder, "n");
      a = run_on_terminal({program}, folder, "n");
    }
    declined.push_back(a);
    yardstick.push_back(b);
    ratios.push_back(a / b);
  }
  return {median(declined), median(yardstick), median(ratios)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: benchmark Y2KPATCH FLOOR Y2KPATCH.COM "
                 "[STATIC_Y2KPATCH [NAME=FILE...]]\n");
    return 2;
  }
  std::vector<std::string> programs = {std::filesystem::absolute(argv[1])};
  std::string header = "| figure | y2kpatch |";
  bool with_static = argc >= 5;
  if (with_static) {
    programs.push_back(std::filesystem::absolute(argv[4]));
    header += " static y2kpatch (musl) |";
  }
  std::string floor = std::filesystem::absolute(argv[2]);
  char name[] = "/tmp/y2kpatch-bench-XXXXXX";
  std::string folder = mkdtemp(name);
  std::string target = folder + "/velk1.exe";

  std::printf("%s\n|---|---|%s\n", header.c_str(), with_static ? "---|" : "");
  std::printf("| size of Y2KPATCH.COM | %ld bytes |%s\n", file_size(argv[3]),
              with_static ? " |" : "");
  // Y2KUNDO.COM beside it, which is to be no larger.
  std::string undo_com =
      std::filesystem::path(argv[3]).replace_filename("Y2KUNDO.COM");
  std::printf("| size of Y2KUNDO.COM | %ld bytes |%s\n", file_size(undo_com),
              with_static ? " |" : "");
  std::vector<std::string> values;
  for (const std::string& program : programs)
    values.push_back(format("%.0f bytes", file_size(program)));
  print_row("size", values);
  for (int i = 5; i < argc; ++i) {
    std::string named = argv[i];
    size_t equals = named.find('=');
    if (equals == std::string::npos) continue;
    print_row("size of " + named.substr(0, equals),
              {"", format("%.0f bytes", file_size(named.substr(equals + 1)))});
  }

  struct Path {
    const char* name;
    off_t length;
    const char* pair;
    const char* key = "j";
  };
  for (Path p : {Path{"patch", supported_length, "19"},
                 Path{"already patched", supported_length, "20"},
                 Path{"wrong length", supported_length + 1, "19"},
                 Path{"declined", supported_length, "19", "n"}}) {
    values.clear();
    for (const std::string& program : programs) {
      make_target(target, p.length, p.pair);
      Traced t = trace(program, folder, p.key);
      values.push_back(std::to_string(t.bytes_read) + " / " +
                       std::to_string(t.bytes_written) + ", " +
                       std::to_string(t.system_calls));
    }
    print_row(
        std::string(p.name) + ": target bytes read / written, system calls",
        values);
  }
  std::printf("| the floor: system calls | %ld |%s\n",
              trace(floor, folder, "n").system_calls, with_static ? " |" : "");

  std::vector<std::string> run, yardstick, ratio;
  for (const std::string& program : programs) {
    std::vector<double> m = against_the_floor(program, floor, folder);
    run.push_back(format("%.2f ms", m[0]));
    yardstick.push_back(format("%.2f ms", m[1]));
    ratio.push_back(format("%.2f", m[2]));
  }
  std::string of = std::to_string(rounds);
  print_row("declined run, median of " + of, run);
  print_row("the floor beside it, median of " + of, yardstick);
  print_row("declined run / floor, median of " + of + " rounds", ratio);

  for (Path p :
       {Path{"supported size (825,619 bytes, patched)", supported_length, "20"},
        Path{"1 GiB sparse target", off_t{1} << 30, "19"},
        Path{"64 GiB sparse target", off_t{64} << 30, "19"}}) {
    values.clear();
    for (const std::string& program : programs) {
      make_target(target, p.length, p.pair);
      values.push_back(format("%.2f ms", median_ms({program}, folder, "j")));
    }
    print_row(std::string("confirmed run, ") + p.name + ", median of " + of,
              values);
  }
  std::filesystem::remove_all(folder);
  return 0;
}

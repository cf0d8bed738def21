/*
 * Boots a DOS under qemu and drives it from the host. Disk images are made and read by running
 * mkfs.fat, mtools and fsck.fat as child processes, with file contents passing through temporary
 * host files. A Machine first builds its boot floppy, then starts qemu and connects to its QMP
 * socket, over which keys, floppy changes and dumps of guest memory go as JSON lines, one command
 * and its answer at a time. Screen, cursor and exit status are all read from such dumps, and
 * waiting means polling them until a deadline. A run closes with wait_for_done and then end, while
 * the destructor kills a qemu that is still there.
 */
#include "qemu_dos.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <thread>

#include "level_batch.h"
#include "scratch.h"

namespace qemu_dos {
namespace {

using Clock = std::chrono::steady_clock;

// The environment the tools get; the sh in on_path searches this PATH too.
const char* const tools_path = "PATH=/usr/bin:/bin:/usr/sbin:/sbin";

// Runs a command, its output into log (or nowhere); returns its status.
int spawn(const std::vector<std::string>& argv,
          const std::string& log = "/dev/null") {
  pid_t child = fork();
  if (child == 0) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    char* env[] = {const_cast<char*>(tools_path),
                   const_cast<char*>("MTOOLS_SKIP_CHECK=1"), nullptr};
    // Appends, so a caller that wants this run's output alone must remove the log first, as
    // free_bytes does.
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    // execvpe looks the tool up along this process's own PATH; env is what the tool itself then
    // sees.
    execvpe(args[0], args.data(), env);
    // Reached when exec fails. 127 is the shell's status for a command not found, and _exit keeps
    // the child from running the parent's exit handlers or flushing its copied buffers.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal gives -1, so comparing with 0 is enough to tell success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// For steps a run cannot go on without. The tool's output is dropped, so the exception carries
// just its name.
void must(const std::vector<std::string>& argv) {
  if (spawn(argv) != 0) throw std::runtime_error("failed: " + argv[0]);
}

// command -v is built into the shell, hence the sh. The name is pasted into the script unquoted
// and must be a plain word.
bool on_path(const std::string& tool) {
  return spawn({"sh", "-c", "command -v " + tool}) == 0;
}

// What each kernel's folder must hold, and where it comes from.
struct System {
  const char* variable;  // the folder, set by the user
  const char* beside;    // or by default in ../shared beside the checkout
  const char* name;
  std::vector<std::string> files;
  const char* origin;  // for the message where they are missing
};

const System& system_of(Kernel kernel) {
  static const System freedos = {
      "Y2K_FREEDOS",
      "freedos",
      "FreeDOS",
      {"KERNEL.SYS", "COMMAND.COM", "BOOT144.BIN"},
      "KERNEL.SYS (kernel build 2040), COMMAND.COM (FreeCOM 0.82 pl 3) and "
      "BOOT144.BIN, from the minimal boot floppies of "
      "https://github.com/codercowboy/freedosbootdisks (sources: "
      "https://github.com/FDOS/kernel, https://github.com/FDOS/freecom)"};
  static const System msdos4 = {
      "Y2K_MSDOS",
      "msdos4",
      "MS-DOS 4.00",
      {"IO.SYS", "MSDOS.SYS", "COMMAND.COM", "MSBOOT.BIN"},
      "IO.SYS, MSDOS.SYS, COMMAND.COM and MSBOOT.BIN (its boot sector), "
      "with FC.EXE, ATTRIB.EXE and MORE.COM for the recipe check, built "
      "from v4.0/src of https://github.com/microsoft/MS-DOS"};
  return kernel == Kernel::freedos ? freedos : msdos4;
}

std::string kernel_folder(Kernel kernel) {
  const System& system = system_of(kernel);
  // A variable that is set but empty counts as not set.
  const char* set = std::getenv(system.variable);
  return set != nullptr && *set != '\0'
             ? set
             : std::string(SOURCE_DIR) + "/../shared/" + system.beside;
}

std::string kernel_file(Kernel kernel, const std::string& name) {
  std::string path = kernel_folder(kernel) + "/" + name;
  // Checked before reading, so that a missing file is reported with its full path.
  struct stat status;
  if (stat(path.c_str(), &status) != 0)
    throw std::runtime_error(path + " is missing");
  return scratch::read_file(path);
}

// FreeDOS's kernel with its wait of two seconds for F5 or F8 before
// CONFIG.SYS, most of a run's time, set to none in its settings block, the
// one FreeDOS's SYS CONFIG edits.
std::string kernel_without_wait() {
  std::string kernel = kernel_file(Kernel::freedos, "KERNEL.SYS");
  constexpr std::size_t skip_config_seconds = 12;
  // The settings block is known by CONFIG at bytes 2 to 7. A kernel without it, or one too short
  // to reach byte 12, is returned unchanged and keeps its wait.
  if (kernel.compare(2, 6, "CONFIG") == 0 &&
      kernel.size() > skip_config_seconds) {
    kernel[skip_config_seconds] = static_cast<char>(-1);
  }
  return kernel;
}

// The last line gets its CR LF too, so two results can be joined, as for AUTOEXEC.BAT; no lines
// give an empty text.
std::string dos_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// What the boot floppy holds, in the order its loader wants the files:
// FreeDOS's KERNEL.SYS first; MS-DOS's IO.SYS and MSDOS.SYS as the first
// two entries, IO.SYS from cluster 2 on in one piece, both system files.
struct BootFiles {
  std::string sector;  // the boot sector's jump and loader
  // A boot sector has its jump at bytes 0 to 2 and the maker's name at 3 to 10, so 3 keeps
  // mkfs.fat's name and 11 replaces it.
  std::size_t head;    // how many of its first bytes go over mkfs.fat's
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> hidden;  // marked system, hidden, read-only
};

// Reads the files in full and throws at the first that is missing, before make_boot_floppy touches
// the old image.
BootFiles boot_files(const Boot& boot) {
  if (boot.kernel == Kernel::freedos) {
    return {
        kernel_file(boot.kernel, "BOOT144.BIN"),
        3,  // the jump; mkfs.fat's name stays
        {{"KERNEL.SYS", kernel_without_wait()},
         {"COMMAND.COM", kernel_file(boot.kernel, "COMMAND.COM")},
         {"CONFIG.SYS", dos_text({"SHELL=A:\\COMMAND.COM /E:1024 /P"})},
         {"AUTOEXEC.BAT", dos_text({"@ECHO OFF"}) + dos_text(boot.autoexec)}},
        {}};
  }
  // Its COMMAND.COM shows the drive alone unless told the folder too.
  return {kernel_file(boot.kernel, "MSBOOT.BIN"),
          11,  // the jump and the name the loader was made with
          {{"IO.SYS", kernel_file(boot.kernel, "IO.SYS")},
           {"MSDOS.SYS", kernel_file(boot.kernel, "MSDOS.SYS")},
           {"COMMAND.COM", kernel_file(boot.kernel, "COMMAND.COM")},
           {"CONFIG.SYS", dos_text({"FILES=20", "BUFFERS=20",
                                    "SHELL=A:\\COMMAND.COM A:\\ /P /E:512"})},
           {"AUTOEXEC.BAT",
            dos_text({"@ECHO OFF", "PROMPT $P$G"}) + dos_text(boot.autoexec)},
           {"LEVEL.BAT", level_batch()}},
          {"IO.SYS", "MSDOS.SYS"}};
}

// The boot floppy: mkfs.fat's layout under the boot sector's jump and
// loader, the system's files first, then DONE.COM and the run's own.
void make_boot_floppy(const Boot& boot) {
  std::string image = boot.folder + "/A.IMG";
  BootFiles system = boot_files(boot);
  // mkfs.fat -C creates the image itself and refuses one that exists. Its size is given in blocks
  // of 1 KB, so 1440 makes 1,474,560 bytes.
  unlink(image.c_str());
  must({"mkfs.fat", "-C", image, "1440"});
  {
    constexpr std::size_t loader = 62;  // past the disk's layout
    constexpr std::size_t drive_number = 36;
    // Opened for reading as well, since out alone would empty the image. The block closes the
    // stream, so the changes are in the file before mcopy opens it.
    std::fstream disk(image, std::ios::in | std::ios::out | std::ios::binary);
    disk.seekp(0);
    disk.write(system.sector.data(), static_cast<std::streamsize>(system.head));
    disk.seekp(loader);
    // The bytes between head and 62 stay mkfs.fat's, as they describe this very disk. The 450
    // bytes from 62 on include the closing 55 AA, and sector must hold at least 512 bytes for
    // them.
    disk.write(system.sector.data() + loader, 512 - loader);
    disk.seekp(drive_number);
    disk.put('\0');  // the first floppy drive, which it boots from
    if (!disk) throw std::runtime_error("cannot write " + image);
  }
  std::string files = boot.folder + "/a";
  // The result is not looked at, as the folder may be there from an earlier run.
  mkdir(files.c_str(), 0755);
  system.files.push_back({"DONE.COM", scratch::read_file(DONE_COM)});
  for (const std::string& tool : boot.tools)
    system.files.push_back({tool, kernel_file(boot.kernel, tool)});
  for (const auto& file : boot.files_on_a) system.files.push_back(file);
  // One mcopy call takes all the files in list order, so on the empty disk the first ones get the
  // first folder entries and clusters, as the loader wants. The names on the disk are those of the
  // host copies.
  std::vector<std::string> copy = {"mcopy", "-i", image};
  for (const auto& [name, bytes] : system.files) {
    scratch::write_file(files + "/" + name, bytes);
    copy.push_back(files + "/" + name);
  }
  copy.push_back("::");
  must(copy);
  // Marked after the copy, as the attributes belong to folder entries that must exist first.
  if (!system.hidden.empty()) {
    std::vector<std::string> mark = {"mattrib", "-i", image, "+s", "+h", "+r"};
    for (const std::string& name : system.hidden) mark.push_back("::" + name);
    must(mark);
  }
  // Comes last, since no free cluster is left for another file afterwards.
  if (boot.a_full) Disk::existing(image).fill("FULL.BIN");
}

// A character as QMP's key codes, on a US keyboard.
std::vector<std::string> key_codes(char c) {
  static const std::map<char, std::string> plain = {
      {' ', "spc"},         {'\r', "ret"},  {'\\', "backslash"},
      {'.', "dot"},         {',', "comma"}, {'-', "minus"},
      {'=', "equal"},       {'/', "slash"}, {';', "semicolon"},
      {'\'', "apostrophe"}, {'\x1b', "esc"}};
  // Characters typed with shift, by the key they share: an asterisk is shift with 8. Shift stands
  // first in the chord, as it does for capitals.
  static const std::map<char, std::string> shifted = {
      {':', "semicolon"}, {'*', "8"},          {'>', "dot"},   {'<', "comma"},
      {'_', "minus"},     {'+', "equal"},      {'?', "slash"}, {'%', "5"},
      {'|', "backslash"}, {'"', "apostrophe"}, {'!', "1"}};
  if (c == '\x03') return {"ctrl", "c"};
  if (c >= 'a' && c <= 'z') return {std::string(1, c)};
  if (c >= 'A' && c <= 'Z')
    return {"shift", std::string(1, static_cast<char>(c - 'A' + 'a'))};
  if (c >= '0' && c <= '9') return {std::string(1, c)};
  if (auto k = plain.find(c); k != plain.end()) return {k->second};
  if (auto k = shifted.find(c); k != shifted.end()) return {"shift", k->second};
  // Enter is \r, so a \n ends here like other characters without a key.
  throw std::runtime_error(std::string("no key for ") + c);
}

constexpr unsigned video_memory = 0xB8000;
constexpr unsigned bios_cursor = 0x450;      // page 0: column, row
// Four bytes of low memory: D, K, then the status with its low byte first.
constexpr unsigned done_mark_at = 0x4F0;     // DONE.COM's mark and status
// isa-debug-exit ends qemu with twice the written value plus one: 0x2A is 42, which gives 85. The
// result is odd, so it cannot be taken for a plain exit with 0.
constexpr int ended_by_done = 2 * 0x2A + 1;  // qemu's status after DONE.COM

}  // namespace

// Stops at the first thing missing, files before tools. Programs asked for in Boot's tools are not
// looked for here; make_boot_floppy throws for those.
std::string missing(Kernel kernel) {
  const System& system = system_of(kernel);
  std::string folder = kernel_folder(kernel);
  for (const std::string& name : system.files) {
    struct stat status;
    if (stat((folder + "/" + name).c_str(), &status) != 0) {
      return std::string(system.name) + "'s files are not in " + folder +
             ": set " + system.variable + " to a folder with " + system.origin;
    }
  }
  for (const char* tool :
       {"qemu-system-i386", "mkfs.fat", "fsck.fat", "mcopy"}) {
    if (!on_path(tool))
      return std::string(tool) + " is missing; scripts/test installs it";
  }
  return "";
}

// DONE.COM as command becomes "DONE.COM %ERRORLEVEL%" or "A:\LEVEL DONE.COM". LEVEL.BAT is started
// without CALL, and DOS does not return to a batch file that starts another this way, so nothing
// after the line would run.
std::string with_status(Kernel kernel, const std::string& command) {
  return kernel == Kernel::freedos ? command + " %ERRORLEVEL%"
                                   : "A:\\LEVEL " + command;
}

// Takes the names from boot_files, so they cannot drift from what is put on the floppy; the price
// is that the kernel's files are read, and must be there. DONE.COM is added by hand because
// make_boot_floppy adds it outside that list.
std::vector<std::string> system_files(Kernel kernel) {
  Boot boot{.kernel = kernel};
  std::vector<std::string> names = {"DONE.COM"};
  for (const auto& file : boot_files(boot).files) names.push_back(file.first);
  return names;
}

Disk Disk::floppy(const std::string& image) {
  unlink(image.c_str());
  must({"mkfs.fat", "-C", image, "1440"});
  // The file system starts at the image's first byte, so mtools needs no offset and both names are
  // the same.
  return Disk(image, image);
}

Disk Disk::hard_disk(const std::string& image) {
  // 16 heads, 63 sectors a track and 32 cylinders make 32,256 sectors, or 16,515,072 bytes. The
  // partition starts on the second track and gets 32,193 of them; mkfs.fat counts in blocks of 1
  // KB, so it is told 16,096 and the odd last sector stays unused.
  constexpr unsigned first = 63, sectors = 16 * 63 * 32;  // 32 cylinders
  unlink(image.c_str());
  {
    std::ofstream disk(image, std::ios::binary);
    std::string mbr(512, '\0');
    // One primary FAT16 partition from sector 63 to the end, active.
    unsigned char entry[16] = {0x80, 1, 1, 0, 0x04, 15, 63, 31};
    // Low byte first, as the partition table wants it: 32,193 is 7DC1h and is stored as C1 7D 00
    // 00.
    auto put32 = [&](int at, unsigned v) {
      for (int i = 0; i < 4; ++i) entry[at + i] = (v >> (8 * i)) & 0xFF;
    };
    put32(8, first);
    put32(12, sectors - first);
    // The first of the table's four entries; the other three stay zero, which marks them unused.
    mbr.replace(446, 16, reinterpret_cast<char*>(entry), 16);
    mbr[510] = '\x55';
    mbr[511] = '\xAA';
    disk << mbr;
    // Writing the last byte alone stretches the file to its full size, and what lies between reads
    // as zeros.
    disk.seekp(static_cast<std::streamoff>(sectors) * 512 - 1);
    disk.put('\0');
  }
  // One reserved sector and no alignment: MS-DOS 4.00 takes only the
  // cluster size, the root folder's and the FAT's from a hard disk's boot
  // sector, the rest as its FORMAT makes them, and those only where the
  // maker's name there is one it knows.
  must({"mkfs.fat", "-F", "16", "-R", "1", "-a", "--offset",
        std::to_string(first), "-h", std::to_string(first), "-g", "16/63",
        image, std::to_string((sectors - first) / 2)});
  {
    std::fstream disk(image, std::ios::in | std::ios::out | std::ios::binary);
    // The name's place in the partition's boot sector, byte 32,256 + 3 of the image. This must
    // follow mkfs.fat, which writes that sector itself.
    disk.seekp(first * 512 + 3);
    disk.write("MSDOS4.0", 8);
    if (!disk) throw std::runtime_error("cannot write " + image);
  }
  // mtools takes a byte offset after @@, here 63 * 512 = 32,256.
  return Disk(image, image + "@@" + std::to_string(first * 512));
}

void Disk::put(const std::string& name, const std::string& bytes,
               const std::string& attributes) const {
  std::string file = image_ + ".put";
  scratch::write_file(file, bytes);
  // -o replaces a file of the same name without asking, as there is nobody to answer.
  must({"mcopy", "-o", "-i", mtools_image_, file, "::" + name});
  unlink(file.c_str());
  if (!attributes.empty()) {
    std::vector<std::string> argv = {"mattrib", "-i", mtools_image_};
    std::size_t at = 0;
    // Cuts at single spaces into one argument for each flag: for "+h +s", end is 2 and gives "+h",
    // then at is 3 and the rest up to 5 gives "+s". Two spaces in a row would pass mattrib an
    // empty argument.
    while (at < attributes.size()) {
      std::size_t end = attributes.find(' ', at);
      if (end == std::string::npos) end = attributes.size();
      argv.push_back(attributes.substr(at, end - at));
      at = end + 1;
    }
    argv.push_back("::" + name);
    must(argv);
  }
}

void Disk::make_folder(const std::string& name) const {
  must({"mmd", "-i", mtools_image_, "::" + name});
}

std::optional<std::string> Disk::get(const std::string& name) const {
  std::string file = image_ + ".get";
  // Removes what an interrupted run may have left, so the bytes returned are from this copy.
  unlink(file.c_str());
  // Any failure of mcopy ends up as none, a damaged image as well as an absent file.
  if (spawn({"mcopy", "-n", "-i", mtools_image_, "::" + name, file}) != 0)
    return std::nullopt;
  std::string bytes = scratch::read_file(file);
  unlink(file.c_str());
  return bytes;
}

long Disk::free_bytes() const {
  std::string file = image_ + ".info";
  unlink(file.c_str());
  // The status is not needed: a failed mdir prints no line of free bytes, which gives -1 below.
  spawn({"mdir", "-i", mtools_image_, "::"}, file);
  std::string listing = scratch::read_file(file);
  unlink(file.c_str());
  // "   1 213 952 bytes free": the digits before it, without the spaces.
  std::size_t end = listing.rfind(" bytes free");
  if (end == std::string::npos) return -1;
  // The start of that line. Where no newline comes before it, npos + 1 wraps to 0, the start of
  // the listing. The example above gives 1213952.
  std::size_t begin = listing.rfind('\n', end);
  std::string digits;
  for (std::size_t i = begin + 1; i < end; ++i)
    if (listing[i] >= '0' && listing[i] <= '9') digits += listing[i];
  return digits.empty() ? -1 : std::stol(digits);
}

bool Disk::consistent() const {
  // -n checks without repairing. The image is read from its first byte, so a hard disk's, which
  // starts with a partition table, does not fit here.
  return spawn({"fsck.fat", "-n", image_}) == 0;
}

void Disk::fill(const std::string& name) const {
  // DOS counts free space in whole clusters, so a file of just that many bytes leaves none over.
  put(name, std::string(static_cast<std::size_t>(free_bytes()), 'x'));
}

void Disk::put_tree(const std::string& folder) const {
  must({"sh", "-c",
        "cd \"$0\" && [ -z \"$(ls -A)\" ] || mcopy -s -i \"$1\" ./* ::", folder,
        mtools_image_});
}

void Disk::get_tree(const std::string& folder) const {
  // Whatever the host folder held is deleted first. The quotes leave ::* for mtools to match, not
  // the shell. The closing true drops the status, since an empty disk has nothing to match and
  // mcopy fails on it; other failures pass unnoticed too.
  must({"sh", "-c",
        "rm -rf \"$0\" && mkdir -p \"$0\" && mcopy -s -n -i \"$1\" '::*' "
        "\"$0\" 2>/dev/null; true",
        folder, mtools_image_});
}

Machine::Machine(const Boot& boot) : folder_(boot.folder) {
  make_boot_floppy(boot);
  std::string socket_path = folder_ + "/qmp.sock";
  unlink(socket_path.c_str());
  // wait=on holds the guest back until the socket below is connected, so no part of the boot is
  // missed. With -no-reboot a guest that restarts ends qemu. Port 0xF4 is where the guest writes
  // to end it with a status.
  std::vector<std::string> argv = {
      "qemu-system-i386",
      "-M",
      "pc",
      "-m",
      "16",
      "-display",
      "none",
      "-no-reboot",
      "-nic",
      "none",
      "-monitor",
      "none",
      "-serial",
      "none",
      "-parallel",
      "none",
      "-rtc",
      "base=" + boot.clock,
      "-device",
      "isa-debug-exit,iobase=0xf4,iosize=0x04",
      "-qmp",
      "unix:" + socket_path + ",server=on,wait=on",
      "-boot",
      "a",
      "-drive",
      "file=" + folder_ + "/A.IMG,format=raw,if=floppy,index=0"};
  // As index 1 this drive is the floppy1 that change_b names.
  if (!boot.b.empty()) {
    argv.push_back("-drive");
    argv.push_back("file=" + boot.b + ",format=raw,if=floppy,index=1" +
                   (boot.b_write_protected ? ",readonly=on" : ""));
  }
  for (std::size_t i = 0; i < boot.hard_disks.size(); ++i) {
    argv.push_back("-drive");
    argv.push_back("file=" + boot.hard_disks[i] +
                   ",format=raw,if=ide,index=" + std::to_string(i));
  }
  std::string log = folder_ + "/qemu.log";
  // Not done by spawn, which would wait for qemu to end.
  qemu_ = fork();
  if (qemu_ == 0) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    char* env[] = {const_cast<char*>(tools_path), nullptr};
    // Emptied for each start, so gone and the message below quote this qemu alone.
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    execvpe(args[0], args.data(), env);
    _exit(127);
  }

  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address was zeroed and its last byte is left alone, so the path stays terminated. A longer
  // path would be cut, so the folder's has to be short.
  std::strncpy(address.sun_path, socket_path.c_str(),
               sizeof address.sun_path - 1);
  auto give_up = Clock::now() + std::chrono::seconds(30);
  while (true) {
    // A fresh socket for each try, as one whose connect failed is not to be reused. SOCK_CLOEXEC
    // keeps it out of the tools that are started while the machine runs.
    qmp_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(qmp_, reinterpret_cast<sockaddr*>(&address), sizeof address) ==
        0)
      break;
    close(qmp_);
    qmp_ = -1;
    // With WNOHANG, waitpid gives 0 while qemu runs; anything else means it has ended, and there
    // is no point in waiting out the 30 seconds.
    if (Clock::now() > give_up || waitpid(qemu_, nullptr, WNOHANG) != 0)
      throw std::runtime_error("qemu did not start: " +
                               scratch::read_file(log));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // QMP accepts no other command before this one. Its greeting comes first and is passed over by
  // command like an event.
  command("{\"execute\":\"qmp_capabilities\"}");
}

Machine::~Machine() {
  if (qmp_ >= 0) close(qmp_);
  // After end has succeeded or gone has collected qemu, the number is -1 and nothing is signalled;
  // the system may have given it to another process by then.
  if (qemu_ > 0) {
    kill(qemu_, SIGKILL);
    waitpid(qemu_, nullptr, 0);
  }
}

// Why QMP broke off: how qemu ended, and what it said.
std::string Machine::gone() {
  int status = 0;
  // Waits until qemu has ended, so it is for use once the connection has broken.
  if (qemu_ > 0 && waitpid(qemu_, &status, 0) == qemu_) qemu_ = -1;
  return "qemu ended (status " +
         std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
         "): " + scratch::read_file(folder_ + "/qemu.log");
}

// Sends one QMP command and returns its answer, past the events before it.
std::string Machine::command(const std::string& json) {
  std::string line = json + "\n";
  if (write(qmp_, line.data(), line.size()) !=
      static_cast<ssize_t>(line.size()))
    throw std::runtime_error(gone());
  while (true) {
    std::size_t end;
    // QMP sends one JSON object a line, but a read may end anywhere: after an event's line and
    // half an answer, the event is dropped and the half stays in pending_ until the next read
    // completes it. As one command is out at a time, the first return or error belongs to it.
    while ((end = pending_.find('\n')) != std::string::npos) {
      std::string answer = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (answer.starts_with("{\"return\"")) return answer;
      if (answer.starts_with("{\"error\""))
        throw std::runtime_error("QMP: " + answer);
    }
    char buffer[4096];
    ssize_t got = read(qmp_, buffer, sizeof buffer);
    if (got <= 0) throw std::runtime_error(gone());
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

std::string Machine::memory(unsigned address, unsigned size) {
  std::string file = folder_ + "/memory.bin";
  // qemu writes the file itself, from physical addresses, and answers when it is written, so it
  // can be read straight after. The path goes into the JSON unescaped and must hold no quote or
  // backslash.
  command("{\"execute\":\"pmemsave\",\"arguments\":{\"val\":" +
          std::to_string(address) + ",\"size\":" + std::to_string(size) +
          ",\"filename\":\"" + file + "\"}}");
  return scratch::read_file(file);
}

std::string Machine::screen() {
  // 80 columns by 25 rows, two bytes a cell: the character, then its colours.
  return memory(video_memory, 4000);
}

int Machine::cursor_column() {
  // The cast keeps a byte above 127 from turning negative. Column and row are read by separate
  // dumps, so a cursor moving between the two calls can give a mixed pair.
  return static_cast<unsigned char>(memory(bios_cursor, 2)[0]);
}

int Machine::cursor_row() {
  return static_cast<unsigned char>(memory(bios_cursor, 2)[1]);
}

bool Machine::wait_for(const std::string& text, int seconds) {
  auto give_up = Clock::now() + std::chrono::seconds(seconds);
  // Looks at least once, even with no seconds given. Text left on the screen from before counts,
  // so wait for something new after typing.
  do {
    std::string cells = screen(), characters;
    // Takes the characters without their colours. Rows follow each other with no break, so text
    // wrapped at column 80 is still found.
    for (std::size_t i = 0; i < cells.size(); i += 2) characters += cells[i];
    if (characters.find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (Clock::now() < give_up);
  return false;
}

void Machine::type(const std::string& text) {
  // press returns after qemu's answer, so the keys are handed over in order.
  for (char c : text) press(key_codes(c));
}

void Machine::change_b(const std::string& image) {
  command(
      "{\"execute\":\"blockdev-change-medium\",\"arguments\":{"
      "\"device\":\"floppy1\",\"filename\":\"" +
      image + "\",\"format\":\"raw\"}}");
}

void Machine::press(const std::vector<std::string>& chord) {
  // For {"ctrl", "c"} this becomes two qcode objects with a comma between, which qemu holds down
  // together for 5 ms.
  std::string keys;
  for (const std::string& code : chord) {
    keys += std::string(keys.empty() ? "" : ",") +
            "{\"type\":\"qcode\",\"data\":\"" + code + "\"}";
  }
  command("{\"execute\":\"send-key\",\"arguments\":{\"keys\":[" + keys +
          "],\"hold-time\":5}}");
}

int Machine::wait_for_done(int seconds) {
  auto give_up = Clock::now() + std::chrono::seconds(seconds);
  do {
    std::string area = memory(done_mark_at, 4);
    if (area[0] == 'D' && area[1] == 'K') {
      // Bytes 44 4B 03 00 give status 3. 0xFFFF stands for no number and is turned into -2, apart
      // from the -1 of a timeout.
      int status = static_cast<unsigned char>(area[2]) |
                   static_cast<unsigned char>(area[3]) << 8;
      return status == 0xFFFF ? -2 : status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (Clock::now() < give_up);
  return -1;
}

bool Machine::end() {
  // qemu may be gone before it answers.
  std::string enter =
      "{\"execute\":\"send-key\",\"arguments\":{\"keys\":[{\"type\":"
      "\"qcode\",\"data\":\"ret\"}]}}\n";
  // Written directly, not through command, which would throw if qemu closed the connection in
  // place of an answer.
  if (write(qmp_, enter.data(), enter.size()) < 0) return false;
  char answer[256];
  ssize_t got;
  // Reads on until the answer or the end of the connection; either will do, as the exit status
  // below decides.
  while (
      (got = read(qmp_, answer, sizeof answer)) > 0 &&
      std::string(answer, static_cast<std::size_t>(got)).find("\"return\"") ==
          std::string::npos) {
  }
  close(qmp_);
  qmp_ = -1;
  int status = 0;
  auto give_up = Clock::now() + std::chrono::seconds(10);
  while (waitpid(qemu_, &status, WNOHANG) == 0) {
    // qemu_ keeps its number here, so the destructor still kills it.
    if (Clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Already collected, so the destructor must leave this number alone.
  qemu_ = -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == ended_by_done;
}

}  // namespace qemu_dos

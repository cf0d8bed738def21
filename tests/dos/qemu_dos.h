// A real DOS, its kernel and its shell, booted under qemu from a floppy
// made for each run: FreeDOS with FreeCOM, or MS-DOS 4.00 with its
// COMMAND.COM. Keys typed through QMP, the screen read from video memory,
// floppies changed in the drive, and the run ended by DONE.COM (done.cpp).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace qemu_dos {

// Their files come from Y2K_FREEDOS and Y2K_MSDOS, by default the folders
// freedos and msdos4 in ../shared beside the checkout, never from git.
enum class Kernel { freedos, msdos4 };

// Why the runs cannot be made here, as a line for the skip message: the
// kernel's files or a tool missing. Empty where nothing is.
std::string missing(Kernel kernel);

// The line that hands the last program's exit status to command, as its
// one argument in decimal: FreeCOM's %ERRORLEVEL%, or on MS-DOS 4.00, which
// has no such variable, a chain of IF ERRORLEVEL in LEVEL.BAT on the boot
// floppy. At the prompt, or as a batch file's last line.
std::string with_status(Kernel kernel, const std::string& command);

// The files of the boot floppy that are the system's, not the user's.
std::vector<std::string> system_files(Kernel kernel);

// A FAT disk image and its files, through mtools.
class Disk {
 public:
  // A new empty 1.44 MB floppy.
  static Disk floppy(const std::string& image);
  // A new hard disk of about 16 MB with one FAT16 partition, which DOS
  // takes for C:, or D: after another.
  static Disk hard_disk(const std::string& image);
  // A floppy image made before, as the boot floppy A.IMG in Boot's folder.
  static Disk existing(const std::string& image) { return Disk(image, image); }

  const std::string& image() const { return image_; }
  // mattrib's flags, "+r" or "+h +s"; name may hold a folder, A\B.TXT.
  void put(const std::string& name, const std::string& bytes,
           const std::string& attributes = "") const;
  void make_folder(const std::string& name) const;
  // None where there is no such file.
  std::optional<std::string> get(const std::string& name) const;
  // Takes every free cluster with a file of that name.
  void fill(const std::string& name) const;
  long free_bytes() const;
  // A floppy's: true where fsck.fat finds nothing wrong with it.
  bool consistent() const;
  // A host folder's contents put in, or the whole disk copied out to one.
  void put_tree(const std::string& folder) const;
  void get_tree(const std::string& folder) const;

 private:
  Disk(std::string image, std::string mtools_image)
      : image_(std::move(image)), mtools_image_(std::move(mtools_image)) {}
  std::string image_;
  std::string mtools_image_;  // with the partition's offset, for mtools
};

struct Boot {
  Kernel kernel;
  std::string folder;                 // for A:'s image and qemu's files
  std::vector<std::string> autoexec;  // AUTOEXEC.BAT's lines, after @ECHO OFF
  // Files on A: beside the system's, by DOS name.
  std::vector<std::pair<std::string, std::string>> files_on_a;
  // The kernel's own programs to put on A: beside its shell, FC.EXE say.
  std::vector<std::string> tools;
  bool a_full = false;  // A:'s free clusters taken by FULL.BIN
  std::string b;        // the image for B:, if any
  bool b_write_protected = false;
  std::vector<std::string> hard_disks;  // C:, D:
  std::string clock = "2000-01-04T22:00:00";
};

class Machine {
 public:
  explicit Machine(const Boot& boot);  // started, its QMP connected
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // The 4,000 bytes of the text screen at B800h; the BIOS's cursor.
  std::string screen();
  int cursor_column();
  int cursor_row();
  // Waits until text (code page 437) stands on the screen; false when it
  // did not come within the time.
  bool wait_for(const std::string& text, int seconds = 30);
  // Types each character (US layout) with its own send-key; "\r" is Enter,
  // "\x03" Ctrl-C.
  void type(const std::string& text);
  // Presses QMP's key codes together: {"ctrl", "pause"} for Ctrl-Break.
  void press(const std::vector<std::string>& chord);
  // Takes B:'s floppy out and puts in the one of image, as a user would.
  void change_b(const std::string& image);
  // Waits for DONE.COM and returns the status it was given; -1 where it
  // did not come, -2 where it had no number.
  int wait_for_done(int seconds = 30);
  // Lets DONE.COM end qemu; true where it did, through isa-debug-exit.
  bool end();

 private:
  std::string command(const std::string& json);
  std::string gone();
  std::string memory(unsigned address, unsigned size);
  std::string folder_;
  pid_t qemu_ = -1;
  int qmp_ = -1;
  std::string pending_;  // what QMP sent after the last whole line
};

}  // namespace qemu_dos

// Runs Y2KPATCH.COM or Y2KUNDO.COM in a headless DOSBox through RUNNER.COM, and
// makes FAT floppy images with mtools for targets with DOS attributes.
#pragma once

#include <cstdint>
#include <string>

namespace dosbox {

// Whether DOSBox and mtools are installed.
bool available();

struct Run {
  std::string folder;                    // mounted as C:, holding the target
  std::string program = "Y2KPATCH.COM";  // or Y2KUNDO.COM
  std::string keys;                      // key words in hex, "246A 011B"
  std::string floppy;         // an image in folder to mount as A: and run on
  bool unprivileged = false;  // run DOSBox as nobody, when root
  std::string machine = "svga_s3";  // "hercules": a monochrome adapter
  // "/DOS=3.20,flush": run under RUNNER's imitation of that DOS, whose
  // disk meets that fault (imitation.h).
  std::string imitation = "";
};

struct Outcome {
  std::string screen;  // 4,000 bytes: character and attribute per cell
  int cursor_column = -1, cursor_row = -1;
  int exit_status = -1;
  std::string standard_output;
};

Outcome run(const Run& run);

// A 1.44 MB image holding one file as name, with mattrib flags ("+h").
void make_floppy(const std::string& image, const std::string& name,
                 const std::string& bytes, const std::string& attributes);
std::string read_from_floppy(const std::string& image, const std::string& name);

}  // namespace dosbox

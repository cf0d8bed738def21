// Scratch folders and whole-file reads and writes for the tests.
#pragma once

#include <string>

namespace scratch {

// A fresh empty folder under /tmp, removed with its contents on destruction.
class Folder {
 public:
  Folder();
  ~Folder();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

}  // namespace scratch

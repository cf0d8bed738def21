// Scratch folders and whole-file reads and writes for the tests.
#pragma once

#include <sys/types.h>

#include <functional>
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

// Puts something into a fresh folder before a case runs.
using Setup = std::function<void(const Folder&)>;

// A setup that writes a file with the given permissions.
Setup file(const std::string& name, const std::string& bytes,
           mode_t mode = 0644);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

}  // namespace scratch

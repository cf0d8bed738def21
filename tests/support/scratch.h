// Scratch folders and whole-file reads and writes for the tests.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// A setup that writes the file where there are bytes, and nothing else;
// one that makes a folder.
Setup file_if(const std::string& name, const std::optional<std::string>& bytes);
Setup folder(const std::string& name);

// The regular files in folder whose name is name in any case, as DOS and
// Windows would find it.
std::vector<std::string> files_named(const Folder& folder,
                                     const std::string& name);

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

}  // namespace scratch

/*
 * Gives a test a temporary folder of its own and the means to fill and inspect it. The Setup
 * functions only capture their arguments by copy; the files appear when the result is called with
 * a Folder, so a table of cases can be built before a folder exists. The path is good only until
 * the Folder is destroyed, which removes the contents too.
 */
#include "scratch.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace scratch {

Folder::Folder() {
  char name[] = "/tmp/y2kpatch-test-XXXXXX";
  if (mkdtemp(name) == nullptr) throw std::runtime_error("no scratch folder");
  path_ = name;
}

Folder::~Folder() {
  std::error_code ignored;
  // Read-only and write-protected fixtures must not keep it from going.
  for (auto& entry :
       std::filesystem::recursive_directory_iterator(path_, ignored)) {
    // Done before the iterator steps into the entry, so a locked directory can still be opened.
    std::filesystem::permissions(entry.path(),
                                 std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

Setup file_if(const std::string& name,
              const std::optional<std::string>& bytes) {
  if (!bytes) return [](const Folder&) {};
  return file(name, *bytes);
}

Setup folder(const std::string& name) {
  return [=](const Folder& in) { mkdir(in.file(name).c_str(), 0755); };
}

std::vector<std::string> files_named(const Folder& folder,
                                     const std::string& name) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    std::string other = entry.path().filename();
    if (entry.is_regular_file() && strcasecmp(other.c_str(), name.c_str()) == 0)
      found.push_back(other);
  }
  return found;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

Setup file(const std::string& name, const std::string& bytes, mode_t mode) {
  return [=](const Folder& folder) {
    write_file(folder.file(name), bytes);
    // Comes after the write, since a mode such as 0444 would keep an ordinary user from opening
    // the file to fill it.
    chmod(folder.file(name).c_str(), mode);
  };
}

}  // namespace scratch

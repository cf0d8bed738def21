// The target file, on the file descriptor: positioned one-byte reads and
// writes that go to the file at once, nothing buffered.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "../core/errors.h"
#include "../core/platform.h"

namespace y2k::platform {
namespace {

bool is_regular_file(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string in_capitals(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

// DOS finds a name in any case, and folders copied from DOS hold it in any.
// Looks for the name as given, then in capitals, then in any other case,
// taking the first of those in byte order so that the choice is the same
// every time. Empty when there is none.
std::string find_in_any_case(const char* name) {
  if (is_regular_file(name)) return name;
  std::string capitals = in_capitals(name);
  if (is_regular_file(capitals)) return capitals;

  std::string found;
  DIR* folder = opendir(".");
  if (folder == nullptr) return found;
  while (struct dirent* entry = readdir(folder)) {
    std::string candidate = entry->d_name;
    if (strcasecmp(candidate.c_str(), name) != 0) continue;
    if (!found.empty() && candidate >= found) continue;
    if (is_regular_file(candidate)) found = candidate;
  }
  closedir(folder);
  return found;
}

}  // namespace

bool file_present(const char* name) {
  return !find_in_any_case(name).empty();
}

Error open_file(const char* name, FileHandle& handle) {
  std::string path = find_in_any_case(name);
  if (path.empty()) path = name;  // gone since the presence test: create it

  // No write bit is what DOS calls read-only, even for root, who could
  // write to it all the same.
  struct stat status;
  if (stat(path.c_str(), &status) == 0 && (status.st_mode & 0222) == 0) {
    return error::cannot_open;
  }
  handle = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  return handle < 0 ? error::cannot_open : error::none;
}

Error file_length(FileHandle handle, uint32_t& length) {
  struct stat status;
  if (fstat(handle, &status) < 0) return error::read_failed;
  // A length beyond 32 bits must not pass for a supported one modulo 2^32.
  length = status.st_size > UINT32_MAX ? UINT32_MAX
                                       : static_cast<uint32_t>(status.st_size);
  return error::none;
}

Error read_byte(FileHandle handle, uint32_t offset, char& byte) {
  ssize_t n;
  do n = pread(handle, &byte, 1, offset);
  while (n < 0 && errno == EINTR);
  if (n < 0) return error::read_failed;
  return n == 0 ? error::past_end : error::none;
}

Error write_byte(FileHandle handle, uint32_t offset, char byte) {
  ssize_t n;
  do n = pwrite(handle, &byte, 1, offset);
  while (n < 0 && errno == EINTR);
  if (n < 0 && (errno == ENOSPC || errno == EDQUOT)) return error::disk_full;
  if (n < 0) return error::write_failed;
  return n == 0 ? error::disk_full : error::none;
}

Error sync_file(FileHandle handle) {
  return fsync(handle) < 0 ? error::write_failed : error::none;
}

void close_file(FileHandle handle) {
  close(handle);
}

}  // namespace y2k::platform

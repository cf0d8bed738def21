// The target file, on the file descriptor: positioned one-byte reads and
// writes that go to the file at once, nothing buffered.
#include "files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../core/errors.h"
#include "../core/platform.h"
#include "signals.h"

namespace y2k::platform {
namespace {

// A name as it stands in a folder, terminator included.
using Name = char[NAME_MAX + 1];

// The target's device and inode, once it has been found or opened.
struct stat target;
bool target_known = false;

void remember_target(const struct stat& status) {
  target = status;
  target_known = true;
}

bool is_regular_file(const char* path, struct stat& status) {
  return stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

void copy_name(const char* name, Name& to) {
  snprintf(to, sizeof to, "%s", name);
}

// DOS finds a name in any case, and folders copied from DOS hold it in any.
// Looks for the name as given, then in capitals, then in any other case,
// taking the first of those in byte order so that the choice is the same
// every time. Empty when there is none; status is the found file's.
void find_in_any_case(const char* name, Name& found, struct stat& status) {
  copy_name(name, found);
  if (is_regular_file(found, status)) return;
  for (char* c = found; *c != '\0'; ++c) {
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  }
  if (is_regular_file(found, status)) return;

  found[0] = '\0';
  DIR* folder = opendir(".");
  if (folder == nullptr) return;
  while (struct dirent* entry = readdir(folder)) {
    const char* candidate = entry->d_name;
    if (strcasecmp(candidate, name) != 0) continue;
    if (found[0] != '\0' && strcmp(candidate, found) >= 0) continue;
    struct stat candidate_status;
    if (is_regular_file(candidate, candidate_status)) {
      copy_name(candidate, found);
      status = candidate_status;
    }
  }
  closedir(folder);
}

}  // namespace

bool file_present(const char* name) {
  Name found;
  struct stat status;
  find_in_any_case(name, found, status);
  return found[0] != '\0';
}

Error open_file(const char* name, FileHandle& handle) {
  Name path;
  struct stat status;
  find_in_any_case(name, path, status);
  if (path[0] == '\0') {
    copy_name(name, path);  // gone since the presence test
  } else {
    remember_target(status);
    // No write bit is what DOS calls read-only, even for root, who could
    // write to it all the same.
    if ((status.st_mode & 0222) == 0) return error::cannot_open;
  }
  handle = open(path, O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (handle < 0 && errno == ENOENT) {
    // Made anew as DOS would, but only as a plain file in this folder: a
    // link put in its place (a dangling one gives ENOENT too) must not
    // have the file made wherever it points.
    handle = open(path,
                  O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                  0666);
  }
  return handle < 0 ? error::cannot_open : error::none;
}

Error file_length(FileHandle handle, uint32_t& length) {
  struct stat status;
  if (fstat(handle, &status) < 0) return error::read_failed;
  remember_target(status);  // the one opened, or made since the look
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

Error write_bytes(FileHandle handle, uint32_t offset, const char* bytes,
                  uint16_t count) {
  ssize_t n;
  do n = pwrite(handle, bytes, count, offset);
  while (n < 0 && errno == EINTR);
  // Refused by the file-size limit: an error like any other, not the end
  // the kernel's SIGXFSZ would make of the run.
  if (n < 0 && errno == EFBIG) host::discard_pending_file_size_signal();
  if (n < 0 && (errno == ENOSPC || errno == EDQUOT)) return error::disk_full;
  if (n < 0) return error::write_failed;
  return n < count ? error::disk_full : error::none;
}

Error sync_file(FileHandle handle) {
#ifdef F_FULLFSYNC
  // On macOS only this reaches the disk itself; where the file system
  // cannot do it, fsync is what there is.
  if (fcntl(handle, F_FULLFSYNC) == 0) return error::none;
#endif
  return fsync(handle) < 0 ? error::write_failed : error::none;
}

void close_file(FileHandle handle) {
  close(handle);
}

}  // namespace y2k::platform

namespace y2k::host {

bool is_target(int fd) {
  struct stat status;
  return platform::target_known && fstat(fd, &status) == 0 &&
         status.st_dev == platform::target.st_dev &&
         status.st_ino == platform::target.st_ino;
}

}  // namespace y2k::host

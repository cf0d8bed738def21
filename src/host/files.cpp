// The target file, on the file descriptor: positioned reads and writes
// that go to the file at once, nothing buffered.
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
#include "program.h"
#include "screen.h"
#include "signals.h"
#include "write_all.h"

namespace y2k::platform {
namespace {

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
  size_t length = strnlen(name, sizeof to - 1);
  memcpy(to, name, length);
  to[length] = '\0';
}

void note(Look& look, const char* name, const struct stat& status) {
  // Inserted in byte order; past the last place a name drops out.
  int at = look.count < Look::listed ? look.count : Look::listed;
  for (; at > 0 && strcmp(name, look.names[at - 1]) < 0; --at) {
    if (at < Look::listed) copy_name(look.names[at - 1], look.names[at]);
  }
  if (at < Look::listed) copy_name(name, look.names[at]);
  if (at == 0) look.status = status;
  ++look.count;
}

// A folder that may not be listed (execute but no read permission) is
// looked in for the name as given and in capitals only.
void look_without_listing(const char* name, Look& look) {
  struct stat status;
  if (is_regular_file(name, status)) note(look, name, status);
  Name capitals;
  copy_name(name, capitals);
  for (char* c = capitals; *c != '\0'; ++c) {
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  }
  struct stat other;
  if (strcmp(capitals, name) != 0 && is_regular_file(capitals, other) &&
      (look.count == 0 || other.st_ino != status.st_ino ||
       other.st_dev != status.st_dev)) {
    note(look, capitals, other);
  }
}

void look_for(const char* name, Look& look) {
  look.count = 0;
  DIR* folder = opendir(".");
  if (folder == nullptr) {
    look_without_listing(name, look);
    return;
  }
  while (struct dirent* entry = readdir(folder)) {
    struct stat status;
    if (strcasecmp(entry->d_name, name) == 0 &&
        is_regular_file(entry->d_name, status)) {
      note(look, entry->d_name, status);
    }
  }
  closedir(folder);
}

// Said on standard error, after what the dialogue has shown.
void say_which_spellings(const Look& look) {
  host::screen_flush();
  char names[sizeof look.names + 16] = "";
  for (int i = 0; i < look.count && i < Look::listed; ++i) {
    size_t used = strlen(names);
    snprintf(names + used, sizeof names - used, "%s%s", i > 0 ? ", " : "",
             look.names[i]);
  }
  if (look.count > Look::listed) strcat(names, ", ...");
  char line[sizeof names + 128];
  // Raw mode does not turn LF into CR LF on the terminal.
  int length = snprintf(line, sizeof line,
                        "%s: more than one spelling of VELK1.EXE here (%s): "
                        "rename all but the one VELK uses%s",
                        host::program_name, names,
                        isatty(STDERR_FILENO) ? "\r\n" : "\n");
  if (length > 0) {
    host::write_all(STDERR_FILENO, line, static_cast<size_t>(length));
  }
}

int open_read_write(const char* path, int extra_flags) {
  return open(path, O_RDWR | O_CLOEXEC | O_NOCTTY | extra_flags, 0666);
}

}  // namespace

bool file_present(const char* name, Look& look) {
  host::screen_flush();  // a look in a slow folder must not hide the answer
  look_for(name, look);
  return look.count > 0;
}

Error open_file(const char* name, const Look& look, Access access,
                FileHandle& handle) {
  if (look.count > 1) {
    say_which_spellings(look);
    return error::cannot_open;
  }
  Name path;
  if (look.count == 0) {
    copy_name(name, path);
  } else {
    copy_name(look.names[0], path);
    remember_target(look.status);
    // No write bit is what DOS calls read-only, even for root, who could
    // write to it all the same.
    if (access != Access::read_only && (look.status.st_mode & 0222) == 0) {
      return error::cannot_open;
    }
  }
  if (access == Access::read_only) {
    handle = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    return handle < 0 ? error::cannot_open : error::none;
  }
  handle = open_read_write(path, 0);
  if (handle < 0 && errno == ENOENT && access == Access::read_write_or_create) {
    // Made anew as DOS would, but only as a plain file in this folder: a
    // link put in its place (a dangling one gives ENOENT too) must not
    // have the file made wherever it points.
    handle = open_read_write(path, O_CREAT | O_EXCL | O_NOFOLLOW);
    // Put back since (copied anew): opened as it now is, never through a
    // link.
    if (handle < 0 && errno == EEXIST) {
      handle = open_read_write(path, O_NOFOLLOW);
    }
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
  host::screen_flush();  // a sync can take seconds on a slow medium
#ifdef F_FULLFSYNC
  // On macOS only this reaches the disk itself; where the file system
  // cannot do it, fsync is what there is.
  if (fcntl(handle, F_FULLFSYNC) == 0) return error::none;
#endif
  if (fsync(handle) == 0) return error::none;
  // NFS, btrfs and quotas find a full disk only here.
  return errno == ENOSPC || errno == EDQUOT ? error::disk_full
                                            : error::write_failed;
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

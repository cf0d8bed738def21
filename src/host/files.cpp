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

// Standard output and standard error, each as the first look found it, and
// whether it is one of the files the run matched by name or opened, as with
// "1<> velk1.exe" or "2>> VELK1.EXE": nothing may go into either then.
struct Stream {
  enum class State : uint8_t { not_yet_known, not_a_file, known };
  int fd;
  State state = State::not_yet_known;
  struct stat status {};
  bool into_target = false;
};
Stream streams[] = {{STDOUT_FILENO}, {STDERR_FILENO}};

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void compare_with_streams(const struct stat& file) {
  for (Stream& stream : streams) {
    if (stream.state == Stream::State::not_yet_known) {
      stream.state = fstat(stream.fd, &stream.status) == 0
                         ? Stream::State::known
                         : Stream::State::not_a_file;
    }
    if (stream.state == Stream::State::known &&
        same_file(file, stream.status)) {
      stream.into_target = true;
    }
  }
}

// stat(), with what means there is no file of that name (none, a dangling
// link, a loop of links) told apart from a failure to look, whose errno
// goes into failure.
bool status_of(const char* path, struct stat& status, int& failure) {
  if (stat(path, &status) == 0) return true;
  if (errno != ENOENT && errno != ENOTDIR && errno != ELOOP) failure = errno;
  return false;
}

void copy_name(const char* name, Name& to) {
  size_t length = strnlen(name, sizeof to - 1);
  memcpy(to, name, length);
  to[length] = '\0';
}

// Every regular file the look matches, past the last place too.
void note(Look& look, const char* name, const struct stat& status) {
  compare_with_streams(status);
  // Inserted in byte order; past the last place a name drops out.
  int at = look.count < Look::listed ? look.count : Look::listed;
  for (; at > 0 && strcmp(name, look.names[at - 1]) < 0; --at) {
    if (at < Look::listed) copy_name(look.names[at - 1], look.names[at]);
  }
  if (at < Look::listed) copy_name(name, look.names[at]);
  if (at == 0) look.status = status;
  ++look.count;
}

// Where the folder may not be listed, the name is looked for as given and
// in capitals only.
void look_without_listing(const char* name, Look& look, int& failure) {
  struct stat status;
  if (status_of(name, status, failure) && S_ISREG(status.st_mode)) {
    note(look, name, status);
  }
  Name capitals;
  copy_name(name, capitals);
  for (char* c = capitals; *c != '\0'; ++c) {
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  }
  struct stat other;
  if (strcmp(capitals, name) != 0 && status_of(capitals, other, failure) &&
      S_ISREG(other.st_mode) &&
      (look.count == 0 || !same_file(other, status))) {
    note(look, capitals, other);
  }
}

// failure: the errno that made it could_not_look.
Presence look_for(const char* name, Look& look, int& failure) {
  look.count = 0;
  failure = 0;
  DIR* folder = opendir(".");
  if (folder == nullptr) {
    int listing = errno;
    look_without_listing(name, look, failure);
    // Found as given or in capitals, it is taken (as in a folder with
    // execute but no read permission); else another spelling may be there.
    if (look.count > 0) return Presence::present;
    if (failure == 0) failure = listing;
    return Presence::could_not_look;
  }
  for (;;) {
    errno = 0;
    struct dirent* entry = readdir(folder);
    if (entry == nullptr) break;
    struct stat status;
    if (strcasecmp(entry->d_name, name) == 0 &&
        status_of(entry->d_name, status, failure) && S_ISREG(status.st_mode)) {
      note(look, entry->d_name, status);
    }
  }
  if (errno != 0) failure = errno;  // the listing itself, cut off
  closedir(folder);
  if (failure != 0) return Presence::could_not_look;
  return look.count > 0 ? Presence::present : Presence::absent;
}

// One line on standard error, after what the dialogue has shown; none
// where standard error is the target.
void say(const char* what) {
  host::screen_flush();
  if (host::stream_is_target(STDERR_FILENO)) return;
  char line[NAME_MAX * (Look::listed + 1) + 160];
  // Raw mode does not turn LF into CR LF on the terminal.
  int length = snprintf(line, sizeof line, "%s: %s%s", host::program_name, what,
                        isatty(STDERR_FILENO) ? "\r\n" : "\n");
  if (length > 0) {
    host::write_all(STDERR_FILENO, line,
                    static_cast<size_t>(length) < sizeof line
                        ? static_cast<size_t>(length)
                        : sizeof line - 1);
  }
}

void say_which_spellings(const Look& look) {
  char names[sizeof look.names + 16] = "";
  for (int i = 0; i < look.count && i < Look::listed; ++i) {
    size_t used = strlen(names);
    snprintf(names + used, sizeof names - used, "%s%s", i > 0 ? ", " : "",
             look.names[i]);
  }
  if (look.count > Look::listed) strcat(names, ", ...");
  char what[sizeof names + 96];
  snprintf(what, sizeof what,
           "more than one spelling of VELK1.EXE here (%s): rename all but the "
           "one VELK uses",
           names);
  say(what);
}

// A hard link (which a user may take for a backup) would change with the
// target, though the user never named it.
void say_other_names(const char* name) {
  char what[NAME_MAX * 3 + 160];
  snprintf(what, sizeof what,
           "%s has other names too (hard links), which would change with it: "
           "give it its own copy with cp %s velk1.new && mv velk1.new %s",
           name, name, name);
  say(what);
}

// Never waits: a FIFO (for a writer), a terminal or a tape (for a carrier)
// put in the file's place since the look would hold an open for ever.
int open_without_waiting(const char* path, int flags) {
  return open(path, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
}

int open_read_write(const char* path, int extra_flags) {
  return open_without_waiting(path, O_RDWR | extra_flags);
}

// What was opened, checked before anything is read: only a regular file
// is the target, which then waits for the disk as any file does, and only
// one that has no other name.
Error take_opened(int fd, const char* path, FileHandle& handle) {
  if (fd < 0) return error::cannot_open;
  struct stat status;
  int flags = fcntl(fd, F_GETFL);
  if (fstat(fd, &status) < 0 || flags < 0 ||
      fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    close(fd);
    return error::cannot_open;
  }
  if (!S_ISREG(status.st_mode)) {
    close(fd);
    return error::no_file;
  }
  compare_with_streams(status);  // made or put back since the look
  if (status.st_nlink > 1) {
    close(fd);
    say_other_names(path);
    return error::cannot_open;
  }
  handle = fd;
  return error::none;
}

}  // namespace

Presence file_present(const char* name, Look& look) {
  host::screen_flush();  // a look in a slow folder must not hide the answer
  int failure;
  Presence presence = look_for(name, look, failure);
  if (presence == Presence::could_not_look) {
    char what[160];
    snprintf(what, sizeof what, "cannot look for VELK1.EXE here: %s",
             strerror(failure));
    say(what);
  }
  return presence;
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
    // No write bit is what DOS calls read-only, even for root, who could
    // write to it all the same.
    if (access != Access::read_only && (look.status.st_mode & 0222) == 0) {
      return error::cannot_open;
    }
  }
  if (access == Access::read_only) {
    return take_opened(open_without_waiting(path, O_RDONLY), path, handle);
  }
  int fd = open_read_write(path, 0);
  if (fd < 0 && errno == ENOENT && access == Access::read_write_or_create) {
    // Made anew as DOS would, but only as a plain file in this folder: a
    // link put in its place (a dangling one gives ENOENT too) must not
    // have the file made wherever it points.
    fd = open_read_write(path, O_CREAT | O_EXCL | O_NOFOLLOW);
    // Put back since (copied anew): opened as it now is, never through a
    // link.
    if (fd < 0 && errno == EEXIST) fd = open_read_write(path, O_NOFOLLOW);
  }
  return take_opened(fd, path, handle);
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

bool stream_is_target(int fd) {
  for (const platform::Stream& stream : platform::streams) {
    if (stream.fd == fd) return stream.into_target;
  }
  return false;
}

void look_at_the_target_names(const char* name) {
  platform::Look look;
  int failure;
  platform::look_for(name, look, failure);
}

}  // namespace y2k::host

// Loaded into the real y2kpatch with LD_PRELOAD, to meet faults a test
// cannot make a real disk produce, on the target's descriptor only:
//   Y2K_FAULT=read_error            every read of the target fails (EIO);
//   Y2K_FAULT=signal_after_write:N  signal N arrives just after the first
//                                   byte is written, as on a slow medium;
//   Y2K_FAULT=vanish_before_open    the target is removed just before it is
//                                   first opened;
//   Y2K_FAULT=link_before_open:PATH the target is replaced just before it is
//                                   first opened by a symbolic link to PATH;
//   Y2K_FAULT=replace_before_open   the target is removed just before it is
//                                   first opened, and copied anew just
//                                   before the exclusive create;
//   Y2K_FAULT=slow_sync:MS          every fsync of the target takes MS ms,
//                                   as on a USB stick or a network share;
//   Y2K_FAULT=sync_error:E          the target's writes are held, as a
//                                   disk's cache holds them, until an fsync
//                                   puts them on the disk, and are lost at
//                                   its close; the first fsync puts them
//                                   there but fails with errno E, as a
//                                   disk that could not confirm them;
//   Y2K_FAULT=folder_error:E        the folder cannot be listed and no name
//                                   in it looked at (errno E), as on a
//                                   network or FUSE mount whose server is
//                                   gone (ENOTCONN);
//   Y2K_FAULT=listing_error:E       the listing opens but fails at its
//                                   first entry (errno E), as on a USB stick
//                                   whose driver died (EIO).
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool names_target(const char* path) {
  std::size_t n = std::strlen(path);
  return n >= 9 && strcasecmp(path + n - 9, "velk1.exe") == 0;
}

bool is_target(int fd) {
  char link[64], path[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, sizeof path - 1);
  if (n < 0) return false;
  path[n] = '\0';
  return names_target(path);
}

bool fault_is(const char* name) {
  const char* fault = std::getenv("Y2K_FAULT");
  return fault != nullptr && std::strncmp(fault, name, std::strlen(name)) == 0;
}

template <typename Function>
Function real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// What follows the fault's name: "link_before_open:gone.exe" gives
// "gone.exe".
const char* fault_argument() {
  const char* colon = std::strchr(std::getenv("Y2K_FAULT"), ':');
  return colon != nullptr ? colon + 1 : "";
}

int fault_number() {
  return std::atoi(fault_argument());
}

using Open = int (*)(const char*, int, ...);
using Read = ssize_t (*)(int, void*, size_t, off_t);
using Write = ssize_t (*)(int, const void*, size_t, off_t);
using Sync = int (*)(int);
using Close = int (*)(int);

// What the target's writes left in the disk's cache, under sync_error.
struct Pending {
  off_t offset;
  char bytes[16];
  size_t length;
};
Pending pending[8];
int pending_count = 0;

bool holds_writes() {
  return fault_is("sync_error:");
}

Write real_pwrite() {
  static Write next = real<Write>("pwrite64");
  return next;
}

void put_pending_on_disk(int fd) {
  for (int i = 0; i < pending_count; ++i) {
    real_pwrite()(fd, pending[i].bytes, pending[i].length, pending[i].offset);
  }
  pending_count = 0;
}

ssize_t faulty_read(Read read, int fd, void* bytes, size_t n, off_t at) {
  if (fault_is("read_error") && is_target(fd)) {
    errno = EIO;
    return -1;
  }
  return read(fd, bytes, n, at);
}

ssize_t faulty_write(Write write, int fd, const void* bytes, size_t n,
                     off_t at) {
  static bool written = false;
  if (holds_writes() && is_target(fd) && n <= sizeof pending[0].bytes &&
      pending_count < 8) {
    Pending& p = pending[pending_count++];
    p.offset = at;
    p.length = n;
    std::memcpy(p.bytes, bytes, n);
    return static_cast<ssize_t>(n);
  }
  ssize_t result = write(fd, bytes, n, at);
  if (fault_is("signal_after_write:") && is_target(fd) && !written) {
    written = true;
    kill(getpid(), fault_number());
    usleep(100 * 1000);  // the slow medium
  }
  return result;
}

// The target's bytes, while replace_before_open has it away.
char* kept = nullptr;
size_t kept_length = 0;

void keep_and_remove(Open open, const char* path) {
  int fd = open(path, O_RDONLY, 0);
  if (fd < 0) std::abort();
  kept = static_cast<char*>(std::malloc(1 << 20));
  ssize_t n;
  while ((n = read(fd, kept + kept_length, (1 << 20) - kept_length)) > 0) {
    kept_length += static_cast<size_t>(n);
  }
  close(fd);
  unlink(path);
}

void copy_back(Open open, const char* path) {
  int fd = open(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0 ||
      write(fd, kept, kept_length) != static_cast<ssize_t>(kept_length)) {
    std::abort();
  }
  close(fd);
}

int faulty_open(Open open, const char* path, int flags, mode_t mode) {
  static bool swapped = false;
  static bool copied_back = false;
  if (fault_is("replace_before_open") && names_target(path) && swapped &&
      !copied_back && (flags & O_EXCL) != 0) {
    copied_back = true;
    copy_back(open, path);
  }
  if (!swapped && names_target(path)) {
    if (fault_is("replace_before_open")) {
      swapped = true;
      keep_and_remove(open, path);
    } else if (fault_is("vanish_before_open")) {
      swapped = true;
      unlink(path);
    } else if (fault_is("link_before_open:")) {
      swapped = true;
      unlink(path);
      if (symlink(fault_argument(), path) < 0) std::abort();
    }
  }
  return open(path, flags, mode);
}

mode_t mode_argument(int flags, va_list arguments) {
  return (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(arguments, int))
                                : 0;
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  static Open next = real<Open>("open");
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = mode_argument(flags, arguments);
  va_end(arguments);
  return faulty_open(next, path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
  static Open next = real<Open>("open64");
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = mode_argument(flags, arguments);
  va_end(arguments);
  return faulty_open(next, path, flags, mode);
}

extern "C" ssize_t pread(int fd, void* bytes, size_t n, off_t at) {
  static Read next = real<Read>("pread");
  return faulty_read(next, fd, bytes, n, at);
}

extern "C" ssize_t pread64(int fd, void* bytes, size_t n, off64_t at) {
  static Read next = real<Read>("pread64");
  return faulty_read(next, fd, bytes, n, at);
}

extern "C" ssize_t pwrite(int fd, const void* bytes, size_t n, off_t at) {
  static Write next = real<Write>("pwrite");
  return faulty_write(next, fd, bytes, n, at);
}

extern "C" ssize_t pwrite64(int fd, const void* bytes, size_t n, off64_t at) {
  static Write next = real<Write>("pwrite64");
  return faulty_write(next, fd, bytes, n, at);
}

extern "C" int fsync(int fd) {
  static Sync next = real<Sync>("fsync");
  static bool failed = false;
  if (!is_target(fd)) return next(fd);
  if (fault_is("slow_sync:")) usleep(fault_number() * 1000);
  if (holds_writes()) {
    put_pending_on_disk(fd);
    if (!failed) {
      failed = true;
      errno = fault_number();
      return -1;
    }
  }
  return next(fd);
}

extern "C" int close(int fd) {
  static Close next = real<Close>("close");
  if (holds_writes() && is_target(fd)) pending_count = 0;
  return next(fd);
}

// The folder's faults: the listing, and the look at the name without one.
extern "C" DIR* opendir(const char* path) {
  using Opendir = DIR* (*)(const char*);
  static Opendir next = real<Opendir>("opendir");
  if (fault_is("folder_error:")) {
    errno = fault_number();
    return nullptr;
  }
  return next(path);
}

template <typename Entry>
Entry* faulty_readdir(Entry* (*next)(DIR*), DIR* folder) {
  if (fault_is("listing_error:")) {
    errno = fault_number();
    return nullptr;
  }
  return next(folder);
}

extern "C" struct dirent* readdir(DIR* folder) {
  static auto next = real<struct dirent* (*)(DIR*)>("readdir");
  return faulty_readdir(next, folder);
}

extern "C" struct dirent64* readdir64(DIR* folder) {
  static auto next = real<struct dirent64* (*)(DIR*)>("readdir64");
  return faulty_readdir(next, folder);
}

template <typename Status>
int faulty_stat(int (*next)(const char*, Status*), const char* path,
                Status* status) {
  if (fault_is("folder_error:") && names_target(path)) {
    errno = fault_number();
    return -1;
  }
  return next(path, status);
}

extern "C" int stat(const char* path, struct stat* status) {
  static auto next = real<int (*)(const char*, struct stat*)>("stat");
  return faulty_stat(next, path, status);
}

extern "C" int stat64(const char* path, struct stat64* status) {
  static auto next = real<int (*)(const char*, struct stat64*)>("stat64");
  return faulty_stat(next, path, status);
}

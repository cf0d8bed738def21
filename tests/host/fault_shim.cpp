// Loaded into the real y2kpatch with LD_PRELOAD, to meet faults a test
// cannot make a real disk produce, on the target's descriptor only:
//   Y2K_FAULT=read_error            every read of the target fails (EIO);
//   Y2K_FAULT=signal_after_write:N  signal N arrives just after the first
//                                   byte is written, as on a slow medium;
//   Y2K_FAULT=vanish_before_open    the target is removed just before it is
//                                   first opened;
//   Y2K_FAULT=link_before_open:PATH the target is replaced just before it is
//                                   first opened by a symbolic link to PATH.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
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

using Open = int (*)(const char*, int, ...);
using Read = ssize_t (*)(int, void*, size_t, off_t);
using Write = ssize_t (*)(int, const void*, size_t, off_t);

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
  ssize_t result = write(fd, bytes, n, at);
  if (fault_is("signal_after_write:") && is_target(fd) && !written) {
    written = true;
    kill(getpid(), std::atoi(std::getenv("Y2K_FAULT") + 19));
    usleep(100 * 1000);  // the slow medium
  }
  return result;
}

int faulty_open(Open open, const char* path, int flags, mode_t mode) {
  static bool swapped = false;
  if (!swapped && names_target(path)) {
    if (fault_is("vanish_before_open")) {
      swapped = true;
      unlink(path);
    } else if (fault_is("link_before_open:")) {
      swapped = true;
      unlink(path);
      if (symlink(std::getenv("Y2K_FAULT") + 17, path) < 0) std::abort();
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

// GCC may call these even in freestanding code.
#include <stddef.h>

extern "C" void* memcpy(void* to, const void* from, size_t n) {
  char* t = static_cast<char*>(to);
  const char* f = static_cast<const char*>(from);
  while (n-- > 0) *t++ = *f++;
  return to;
}

extern "C" void* memset(void* to, int value, size_t n) {
  char* t = static_cast<char*>(to);
  while (n-- > 0) *t++ = static_cast<char>(value);
  return to;
}

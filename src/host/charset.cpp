#include "charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <cstdio>
#include <cstring>

namespace y2k::host {
namespace {

const iconv_t unavailable = reinterpret_cast<iconv_t>(-1);
iconv_t to_terminal = unavailable;
iconv_t from_terminal = unavailable;
bool utf8 = true;

// Converts all of the input into out, or returns false; written is how
// many bytes of out it filled.
bool convert(iconv_t cd, const char* bytes, std::size_t length, char* out,
             std::size_t capacity, std::size_t& written) {
  written = 0;
  if (cd == unavailable) return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(bytes);
  char* at = out;
  std::size_t in_left = length, out_left = capacity;
  bool whole = iconv(cd, &in, &in_left, &at, &out_left) !=
                   static_cast<std::size_t>(-1) &&
               iconv(cd, nullptr, nullptr, &at, &out_left) !=
                   static_cast<std::size_t>(-1);
  written = static_cast<std::size_t>(at - out);
  return whole;
}

}  // namespace

void charset_start() {
  const char* codeset = nl_langinfo(CODESET);
  if (codeset[0] == '\0' || std::strcmp(codeset, "ANSI_X3.4-1968") == 0 ||
      std::strcmp(codeset, "ASCII") == 0) {
    codeset = "UTF-8";
  }
  utf8 =
      std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0;
  char approximated[64];
  std::snprintf(approximated, sizeof approximated, "%s//TRANSLIT", codeset);
  to_terminal = iconv_open(approximated, "IBM437");
  from_terminal = iconv_open("IBM437", codeset);
}

bool terminal_speaks_utf8() {
  return utf8;
}

std::size_t from_cp437(const char* bytes, std::size_t length, char* out,
                       std::size_t capacity) {
  std::size_t written;
  if (convert(to_terminal, bytes, length, out, capacity, written)) {
    return written;
  }
  // Without a converter the plain ASCII still reads right.
  std::size_t n = 0;
  for (; n < length && n < capacity; ++n) {
    unsigned char c = bytes[n];
    out[n] = c < 0x80 ? static_cast<char>(c) : '?';
  }
  return n;
}

unsigned char to_cp437(const char* bytes, std::size_t length) {
  char code[4];
  std::size_t written;
  if (!convert(from_terminal, bytes, length, code, sizeof code, written) ||
      written != 1) {
    return 0;
  }
  return static_cast<unsigned char>(code[0]);
}

}  // namespace y2k::host

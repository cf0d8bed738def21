#include "charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <strings.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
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

// The locale that decides the character set, as POSIX orders them; "C"
// when none is set.
const char* ctype_locale_name() {
  static const char* const variables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  for (const char* variable : variables) {
    const char* name = std::getenv(variable);
    if (name != nullptr && name[0] != '\0') return name;
  }
  return "C";
}

// The character set a locale's name holds after its dot, as in
// "de_DE.UTF-8" or "de_DE.ISO-8859-15@euro"; false for a name without one.
bool codeset_in_name(const char* name, char (&codeset)[64]) {
  const char* dot = std::strchr(name, '.');
  if (dot == nullptr) return false;
  std::size_t length = std::strcspn(dot + 1, "@");
  if (length == 0 || length >= sizeof codeset) return false;
  std::memcpy(codeset, dot + 1, length);
  codeset[length] = '\0';
  return true;
}

}  // namespace

void charset_start() {
  // Loading the locale is the slowest step of a run, so it is loaded only
  // where its name does not say the character set.
  char named[64];
  const char* name = ctype_locale_name();
  const char* codeset = named;
  if (!codeset_in_name(name, named)) {
    std::setlocale(LC_CTYPE, "");
    codeset = nl_langinfo(CODESET);
  }
  if (codeset[0] == '\0' || std::strcmp(codeset, "ANSI_X3.4-1968") == 0 ||
      std::strcmp(codeset, "ASCII") == 0) {
    codeset = "UTF-8";
  }
  utf8 = strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0;
  char approximated[80];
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

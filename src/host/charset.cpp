#include "charset.h"

#include <errno.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

namespace y2k::host {
namespace {

// The one name glibc, musl and the BSDs all know for it.
constexpr char code_page[] = "CP437";

const iconv_t unavailable = reinterpret_cast<iconv_t>(-1);
iconv_t to_terminal = unavailable;
iconv_t from_terminal = unavailable;

// The locale that decides the character set, as POSIX orders them; "C"
// when none is set.
const char* ctype_locale_name() {
  static const char* const variables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  for (const char* variable : variables) {
    const char* name = getenv(variable);
    if (name != nullptr && name[0] != '\0') return name;
  }
  return "C";
}

// The character set a locale's name holds after its dot, as in
// "de_DE.UTF-8" or "de_DE.ISO-8859-15@euro", without a modifier or an
// iconv suffix ("//TRANSLIT"); false for a name without one.
bool codeset_in_name(const char* name, char (&codeset)[64]) {
  const char* dot = strchr(name, '.');
  if (dot == nullptr) return false;
  size_t length = strcspn(dot + 1, "@/");
  if (length == 0 || length >= sizeof codeset) return false;
  memcpy(codeset, dot + 1, length);
  codeset[length] = '\0';
  return true;
}

bool is_plain_ascii(const char* codeset) {
  static const char* const names[] = {"ANSI_X3.4-1968", "ASCII", "US-ASCII"};
  for (const char* name : names) {
    if (strcasecmp(codeset, name) == 0) return true;
  }
  return false;
}

// Approximated where the terminal lacks a character; musl knows no
// "//TRANSLIT" and gets the plain conversion.
iconv_t open_to_terminal(const char* codeset) {
  char approximated[80];
  snprintf(approximated, sizeof approximated, "%s//TRANSLIT", codeset);
  iconv_t cd = iconv_open(approximated, code_page);
  return cd != unavailable ? cd : iconv_open(codeset, code_page);
}

}  // namespace

void charset_start() {
  // Loading the locale is the slowest step of a run, so it is loaded only
  // where its name does not say the character set.
  char named[64];
  const char* name = ctype_locale_name();
  const char* codeset = named;
  if (!codeset_in_name(name, named)) {
    setlocale(LC_CTYPE, "");
    codeset = nl_langinfo(CODESET);
  }
  if (codeset[0] == '\0' || is_plain_ascii(codeset)) codeset = "UTF-8";
  to_terminal = open_to_terminal(codeset);
  from_terminal = iconv_open(code_page, codeset);
}

size_t from_cp437(const char* bytes, size_t length, char* out,
                  size_t capacity) {
  if (to_terminal != unavailable) {
    iconv(to_terminal, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes);
    char* at = out;
    size_t in_left = length, out_left = capacity;
    // The flush ends a stateful character set's text in its initial state.
    if (iconv(to_terminal, &in, &in_left, &at, &out_left) !=
            static_cast<size_t>(-1) &&
        iconv(to_terminal, nullptr, nullptr, &at, &out_left) !=
            static_cast<size_t>(-1)) {
      return static_cast<size_t>(at - out);
    }
  }
  // Without a converter the plain ASCII still reads right.
  size_t n = 0;
  for (; n < length && n < capacity; ++n) {
    unsigned char c = bytes[n];
    out[n] = c < 0x80 ? static_cast<char>(c) : '?';
  }
  return n;
}

bool to_cp437(const char* bytes, size_t length, unsigned char& code) {
  code = 0;
  // A character set iconv does not know: whatever arrives with the first
  // byte belongs to it.
  if (from_terminal == unavailable) return false;
  char* in = const_cast<char*>(bytes);
  char converted[4];
  char* at = converted;
  size_t in_left = length, out_left = sizeof converted;
  iconv(from_terminal, nullptr, nullptr, nullptr, nullptr);
  size_t result = iconv(from_terminal, &in, &in_left, &at, &out_left);
  if (result == static_cast<size_t>(-1) && errno == EINVAL) return false;
  // Anything but one exact code (none in code page 437, or a stand-in such
  // as musl's "*") is a key without one.
  if (result == 0 && in_left == 0 && at - converted == 1) {
    code = static_cast<unsigned char>(converted[0]);
  }
  return true;
}

}  // namespace y2k::host

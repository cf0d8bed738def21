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
// musl's iconv takes EUC-JP's three-byte prefix 0x8F for an invalid byte
// rather than the start of a character, so its length is known here.
bool euc_jp = false;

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

// The character set the system's own list of locales gives a name without
// one, as "de_DE ISO-8859-1" (Debian, Ubuntu); false where there is no
// such list or line.
bool codeset_in_system_list(const char* name, char (&codeset)[64]) {
  FILE* list = fopen("/usr/share/i18n/SUPPORTED", "re");
  if (list == nullptr) return false;
  char line[160];
  bool found = false;
  size_t length = strlen(name);
  while (!found && fgets(line, sizeof line, list) != nullptr) {
    if (strncmp(line, name, length) != 0 || line[length] != ' ') continue;
    const char* set = line + length + 1;
    size_t set_length = strcspn(set, " \n");
    if (set_length > 0 && set_length < sizeof codeset) {
      memcpy(codeset, set, set_length);
      codeset[set_length] = '\0';
      found = true;
    }
  }
  fclose(list);
  return found;
}

// What the C library makes of a locale's name that does not say its
// character set; false where it cannot say. musl takes every locale for
// UTF-8, whatever its name stands for elsewhere.
bool codeset_of_locale(char (&codeset)[64]) {
#if defined(__linux__) && !defined(__GLIBC__)
  (void)codeset;
  return false;
#else
  if (setlocale(LC_CTYPE, "") == nullptr) return false;
  snprintf(codeset, sizeof codeset, "%s", nl_langinfo(CODESET));
  return true;
#endif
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

// Whether the set writes the ASCII the texts are made of as it is, as
// every terminal's does: UTF-16 and UTF-32 (UCS-2, UCS-4) would send NULs
// with every letter, EBCDIC other bytes, UTF-7 some signs in base64. (The
// line ends, the bell and the clear go to the terminal as they are.)
bool keeps_ascii(iconv_t cd) {
  static const char probe[] =
      " !(),-./0123456789:;<>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_"
      "abcdefghijklmnopqrstuvwxyz";
  char converted[sizeof probe * 4];
  char* in = const_cast<char*>(probe);
  char* at = converted;
  size_t in_left = sizeof probe - 1, out_left = sizeof converted;
  return iconv(cd, &in, &in_left, &at, &out_left) != static_cast<size_t>(-1) &&
         iconv(cd, nullptr, nullptr, &at, &out_left) !=
             static_cast<size_t>(-1) &&
         static_cast<size_t>(at - converted) == sizeof probe - 1 &&
         memcmp(converted, probe, sizeof probe - 1) == 0;
}

// Without a converter: the length UTF-8 gives a character by its first
// byte, the likeliest set on today's terminals; any other byte is one.
size_t utf8_length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

}  // namespace

void charset_start() {
  // Loading the locale is the slowest step of a run, so it is loaded only
  // where its name does not say the character set.
  char named[64];
  const char* name = ctype_locale_name();
  const char* codeset = named;
  if (!codeset_in_name(name, named) && !codeset_of_locale(named) &&
      !codeset_in_system_list(name, named)) {
    codeset = "UTF-8";
  }
  if (codeset[0] == '\0' || is_plain_ascii(codeset)) codeset = "UTF-8";
  euc_jp =
      strcasecmp(codeset, "EUC-JP") == 0 || strcasecmp(codeset, "EUCJP") == 0;
  to_terminal = open_to_terminal(codeset);
  // A set no terminal can speak is taken for one iconv does not know.
  if (to_terminal != unavailable && !keeps_ascii(to_terminal)) {
    iconv_close(to_terminal);
    to_terminal = unavailable;
    return;
  }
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
  unsigned char lead = static_cast<unsigned char>(bytes[0]);
  if (from_terminal == unavailable) return length >= utf8_length(lead);
  char* in = const_cast<char*>(bytes);
  char converted[4];
  char* at = converted;
  size_t in_left = length, out_left = sizeof converted;
  iconv(from_terminal, nullptr, nullptr, nullptr, nullptr);
  size_t result = iconv(from_terminal, &in, &in_left, &at, &out_left);
  if (result == static_cast<size_t>(-1) && errno == EINVAL) return false;
  if (euc_jp && lead == 0x8F && length < 3) return false;
  // Anything but one exact code (none in code page 437, or a stand-in such
  // as musl's "*") is a key without one.
  if (result == 0 && in_left == 0 && at - converted == 1) {
    code = static_cast<unsigned char>(converted[0]);
  }
  return true;
}

}  // namespace y2k::host

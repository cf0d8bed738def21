#include "charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <string>

namespace y2k::host {
namespace {

const iconv_t unavailable = reinterpret_cast<iconv_t>(-1);
iconv_t to_terminal = unavailable;
iconv_t from_terminal = unavailable;
bool utf8 = true;

// Converts all of input, or returns false.
bool convert(iconv_t cd, const char* bytes, std::size_t length,
             std::string& output) {
  if (cd == unavailable) return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(bytes);
  std::size_t in_left = length;
  char buffer[512];
  while (in_left > 0) {
    char* out = buffer;
    std::size_t out_left = sizeof buffer;
    std::size_t done = iconv(cd, &in, &in_left, &out, &out_left);
    output.append(buffer, out - buffer);
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
  }
  char* out = buffer;
  std::size_t out_left = sizeof buffer;
  iconv(cd, nullptr, nullptr, &out, &out_left);
  output.append(buffer, out - buffer);
  return true;
}

}  // namespace

void charset_start() {
  std::string codeset = nl_langinfo(CODESET);
  if (codeset == "ANSI_X3.4-1968" || codeset == "ASCII" || codeset.empty()) {
    codeset = "UTF-8";
  }
  utf8 = codeset == "UTF-8" || codeset == "utf8";
  to_terminal = iconv_open((codeset + "//TRANSLIT").c_str(), "IBM437");
  from_terminal = iconv_open("IBM437", codeset.c_str());
}

bool terminal_speaks_utf8() {
  return utf8;
}

std::string from_cp437(const char* bytes, std::size_t length) {
  std::string output;
  if (convert(to_terminal, bytes, length, output)) return output;
  // Without a converter the plain ASCII still reads right.
  output.clear();
  for (std::size_t i = 0; i < length; ++i) {
    unsigned char c = bytes[i];
    output += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return output;
}

unsigned char to_cp437(const char* bytes, std::size_t length) {
  std::string code;
  if (!convert(from_terminal, bytes, length, code) || code.size() != 1) {
    return 0;
  }
  return static_cast<unsigned char>(code[0]);
}

}  // namespace y2k::host

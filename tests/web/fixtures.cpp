// What the page's tests compare against, from the sources every other
// platform's tests use: the generated targets (fixture.h) and the screens
// the terminal receives (screens.h), which the tests draw as the page's
// rows.
// Usage: web_fixtures target PAIR [LENGTH]   the target's bytes
//        web_fixtures screens                the screens, as JSON
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "screens.h"

namespace {

std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  std::string what = argc > 1 ? argv[1] : "";
  if (what == "target" && (argc == 3 || argc == 4)) {
    std::size_t length = argc == 4 ? std::strtoul(argv[3], nullptr, 10)
                                   : fixture::supported_length;
    std::cout << fixture::target(argv[2], length);
    return 0;
  }
  if (what == "screens" && argc == 2) {
    const std::pair<const char*, const std::string&> named[] = {
        {"dialogue", screens::dialogue},
        {"declined", screens::declined},
        {"confirmed", screens::confirmed},
        {"already_patched", screens::already_patched},
        {"patching", screens::patching},
        {"patched", screens::patched},
        {"wrong_version", screens::wrong_version},
    };
    std::cout << "{";
    const char* separator = "";
    for (const auto& [name, text] : named) {
      std::cout << separator << json_string(name) << ": " << json_string(text);
      separator = ", ";
    }
    std::cout << "}\n";
    return 0;
  }
  std::cerr << "usage: web_fixtures target PAIR [LENGTH] | screens\n";
  return 2;
}

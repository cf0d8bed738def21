// The page's code page 437 table against iconv's, which the host program
// uses: every code to its character in UTF-8, and back.
#include "charset.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {

// A code iconv refuses comes back as an empty string, which equals no encoded character.
std::string iconv_utf8(unsigned char code) {
  iconv_t cd = iconv_open("UTF-8", "CP437");
  char in[1] = {static_cast<char>(code)};
  char out[8];
  char* in_at = in;
  char* out_at = out;
  size_t in_left = 1, out_left = sizeof out;
  size_t result = iconv(cd, &in_at, &in_left, &out_at, &out_left);
  iconv_close(cd);
  // iconv has moved out_at past the last byte written: for 0x81, ü, two bytes.
  return result == static_cast<size_t>(-1) ? "" : std::string(out, out_at);
}

TEST(WebCharset, EveryCodeIsIconvsCharacterAndBack) {
  // An int counter, since an unsigned char would wrap after 0xFF and never end the loop.
  for (int code = 0x20; code <= 0xFF; ++code) {
    char16_t character = y2k::web::from_cp437(static_cast<unsigned char>(code));
    // Three bytes hold the UTF-8 form of any single 16-bit character.
    char utf8[3];
    size_t length = y2k::web::to_utf8(character, utf8);
    EXPECT_EQ(std::string(utf8, length), iconv_utf8(code)) << "code " << code;
    EXPECT_EQ(y2k::web::to_cp437(character), code) << "code " << code;
  }
}

TEST(WebCharset, ACharacterOutsideTheCodePageHasNone) {
  // 0x1F600 needs more than 16 bits; 0x00C0, À, is in Latin-1 but not here.
  for (uint32_t outside : {0x20ACu, 0x00C0u, 0x1F600u, 0x0100u}) {
    EXPECT_EQ(y2k::web::to_cp437(outside), 0) << std::hex << outside;
  }
}

}  // namespace

// Standard output carries nothing but the run-time error report, shown
// below the screen.
#include "../core/platform.h"
#include "charset.h"
#include "page.h"

namespace y2k::platform {

void write_standard_output(const char* bytes, size_t length) {
  char text[128 * 3];
  size_t converted = 0;
  for (size_t i = 0; i < length && converted + 3 <= sizeof text; ++i) {
    // The report's closing NUL is for programs that read it; a page shows
    // text.
    if (bytes[i] == '\0') continue;
    converted +=
        web::to_utf8(web::from_cp437(static_cast<unsigned char>(bytes[i])),
                     text + converted);
  }
  y2k_web_write_report(text, converted);
}

}  // namespace y2k::platform

#include "channels.h"
#include "errors.h"
#include "platform.h"
#include "program.h"
#include "texts.h"

namespace y2k {

size_t format_runtime_error_report(int error,
                                   char (&report)[runtime_error_report_size]) {
  size_t n = 0;
  for (const char* c = texts::runtime_error_prefix; *c != '\0'; ++c) {
    report[n++] = *c;
  }
  report[n++] = error < 0 ? '-' : ' ';
  unsigned magnitude = error < 0 ? -error : error;
  report[n++] = static_cast<char>('0' + magnitude / 100 % 10);
  report[n++] = static_cast<char>('0' + magnitude / 10 % 10);
  report[n++] = static_cast<char>('0' + magnitude % 10);
  report[n++] = '\0';
  return n;
}

int run() {
  int error = main_routine();
  if (error != error::none) {
    char report[runtime_error_report_size];
    size_t length = format_runtime_error_report(error, report);
    platform::write_standard_output(report, length);
  }
  close_all_channels();
  return error & 0xFF;
}

}  // namespace y2k

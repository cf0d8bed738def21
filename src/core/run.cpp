/*
 * Runs a program's routine, reports an error on standard output, closes what is still open and
 * returns the exit status.
 */
#include "channels.h"
#include "errors.h"
#include "platform.h"
#include "program.h"
#include "texts.h"

namespace y2k {
namespace {

// "TRELLMOOR Runtime Error " with sign, three digits and a NUL.
constexpr size_t runtime_error_report_size =
    sizeof texts::runtime_error_prefix + 4;

// Returns the length, NUL included.
size_t format_runtime_error_report(Error error,
                                   char (&report)[runtime_error_report_size]) {
  constexpr size_t prefix_length = sizeof texts::runtime_error_prefix - 1;
  for (size_t i = 0; i < prefix_length; ++i) {
    report[i] = texts::runtime_error_prefix[i];
  }
  char* number = report + prefix_length;
  // Error -24 becomes '-' and 024, error 90 a space and 090.
  uint16_t magnitude = static_cast<uint16_t>(error < 0 ? -error : error);
  number[0] = error < 0 ? '-' : ' ';
  number[1] = static_cast<char>('0' + magnitude / 100 % 10);
  number[2] = static_cast<char>('0' + magnitude / 10 % 10);
  number[3] = static_cast<char>('0' + magnitude % 10);
  number[4] = '\0';
  // The NUL counts, so run writes it out too.
  return prefix_length + 5;
}

}  // namespace

int run(Routine routine) {
  Error error = routine();
  if (error != error::none) {
    char report[runtime_error_report_size];
    size_t length = format_runtime_error_report(error, report);
    platform::write_standard_output(report, length);
  }
  // After a failure the routine may have left its channel open; closed ones are skipped.
  close_all_channels();
  // Keeps the low byte: -24 gives 232.
  return error & 0xFF;
}

}  // namespace y2k

// Title, warnings, and the one question, answered with one key.
#include "answer.h"
#include "errors.h"
#include "platform.h"
#include "print.h"
#include "program.h"
#include "texts.h"

namespace y2k {

Error main_routine() {
  platform::clear_screen();
  static constexpr Text title_and_warnings[] = {
      texts::title,   texts::not_by_author, texts::complaints,
      texts::warning, texts::read_docs,     texts::read_first};
  for (Text line : title_and_warnings) print_line(line);
  platform::write_line_end();
  print_line(texts::question);
  print(texts::prompt);

  char a[2];
  read_answer(a);
  // Only j or J counts as yes; any other key, even one with code 0, declines.
  if (same_text(a, "J")) {
    print_line(texts::yes);
    // An error goes back to run unprinted, which reports it and then closes the channel patchit
    // left open.
    return patchit();
  }
  decline();
  return error::none;
}

}  // namespace y2k

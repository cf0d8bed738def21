// Title, warnings, and the one question, answered with one key.
#include "errors.h"
#include "platform.h"
#include "print.h"
#include "program.h"
#include "texts.h"

namespace y2k {
namespace {

// The answer as a string: the key's character in upper case, or empty for
// a key with character code 0.
void read_answer(char (&a)[2]) {
  unsigned char key = platform::read_key();
  if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
  a[0] = static_cast<char>(key);
  a[1] = '\0';
}

// Equal: the same length and the same bytes.
bool same_text(const char (&left)[2], const char (&right)[2]) {
  return left[0] == right[0] && (left[0] == '\0' || left[1] == right[1]);
}

}  // namespace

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
  if (same_text(a, "J")) {
    print_line(texts::yes);
    return patchit();
  }
  print_line(texts::no);
  platform::write_bell();
  print_line(texts::ok);
  return error::none;
}

}  // namespace y2k

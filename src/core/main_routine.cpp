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

bool same_text(const char* left, const char* right) {
  while (*left != '\0' && *left == *right) ++left, ++right;
  return *left == *right;
}

}  // namespace

int main_routine() {
  platform::clear_screen();
  print_line(texts::title);
  print_line(texts::not_by_author);
  print_line(texts::complaints);
  print_line(texts::warning);
  print_line(texts::read_docs);
  print_line(texts::read_first);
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

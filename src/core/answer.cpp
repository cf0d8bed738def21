/*
 * Turns a key press into a comparable string, and prints the refusal.
 */
#include "answer.h"

#include "platform.h"
#include "print.h"
#include "texts.h"

namespace y2k {

void read_answer(char (&a)[2]) {
  unsigned char key = platform::read_key();
  if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
  a[0] = static_cast<char>(key);
  a[1] = '\0';
}

bool same_text(const char (&left)[2], const char (&right)[2]) {
  // Two empty strings match whatever their second bytes hold, hence the early stop.
  return left[0] == right[0] && (left[0] == '\0' || left[1] == right[1]);
}

void decline() {
  print_line(texts::no);
  platform::write_bell();
  print_line(texts::ok);
}

}  // namespace y2k

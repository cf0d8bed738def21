// y2kundo.html: the way back in the browser, y2kundo's look and question on
// the page's screen; its first key or tap opens the picker (target.js).
#include "../core/program.h"
#include "page.h"

int main() {
  int status = y2k::run(y2k::undo_routine);
  y2k_web_end(status);
  return status;
}

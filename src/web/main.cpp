// y2kpatch.html: the dialogue on the page's screen, the target in the
// folder the user picks.
#include "../core/program.h"
#include "page.h"

int main() {
  int status = y2k::run(y2k::main_routine);
  y2k_web_end(status);
  return status;
}

// The yardstick for a declined run: open the terminal, write one line, end.
#include <fcntl.h>
#include <unistd.h>

int main() {
  int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return 1;
  static const char line[] = "Ok... \r\n";
  return write(tty, line, sizeof line - 1) == sizeof line - 1 ? 0 : 1;
}

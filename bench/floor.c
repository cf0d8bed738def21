/* The floor for a declined run: what the job needs and nothing more. Opens
   the terminal, sets raw mode, writes the whole dialogue in one write,
   reads one key, writes the lines of a no, and restores the terminal. */
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

static const char dialogue[] =
    "\x1b[H\x1b[2J"
    "Y2K-Patch f\xc3\xbcr VELK 1.63c - V1.00beta by RXW417 <04.01.2000 "
    "22:00>\r\n"
    "Dieses Patch-Programm stammt NICHT vom Programmautor von VELK\r\n"
    "Beschwerden also bitte an _MICH_ und nicht an den Velk-Programmierer "
    ";)\r\n"
    "ACHTUNG! DIESES PROGRAMM VER\xc3\x84NDERT DIE VELK1.EXE !!\r\n"
    "BITTE!!!!!!!!!!! unbedingt die beiliegende Dokumentation LESEN!\r\n"
    "UNDZWAR VOR! dem Programmaufruf !!\r\n"
    "\r\n"
    "Hast Du die Dokumentation gelesen und m\xc3\xb6"
    "chtest den Patch ausf\xc3\xbchren?\r\n"
    "Ja/Nein: ";
static const char no[] = "Nein.\r\n\aOk... \r\n";

int main(void) {
  int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  struct termios saved, raw;
  char key;
  if (tty < 0 || tcgetattr(tty, &saved) < 0) return 1;
  raw = saved;
  cfmakeraw(&raw);
  tcsetattr(tty, TCSANOW, &raw);
  if (write(tty, dialogue, sizeof dialogue - 1) < 0) return 1;
  if (read(tty, &key, 1) < 0) return 1;
  if (write(tty, no, sizeof no - 1) < 0) return 1;
  tcsetattr(tty, TCSANOW, &saved);
  return 0;
}

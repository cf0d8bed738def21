#include "console.h"

#include "../core/platform.h"
#include "screen.h"

#ifndef ENABLE_VIRTUAL_TERMINAL_INPUT
#define ENABLE_VIRTUAL_TERMINAL_INPUT 0x0200
#endif

namespace y2k::windows {
namespace {

HANDLE input = INVALID_HANDLE_VALUE;
HANDLE output = INVALID_HANDLE_VALUE;
DWORD saved_input_mode, saved_output_mode;
volatile LONG modes_changed = 0;

// Held by the patch from its first write to its commit or put-back, so
// that an event that ends the process waits for the site to be whole.
CRITICAL_SECTION writing;

HANDLE open_console(const wchar_t* name) {
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     0, nullptr);
}

// Runs on a thread of its own. Ctrl-Break never ends the run, as on DOS;
// Ctrl-C does not come here at all, as it is a key. Closing the window,
// logoff and shutdown end the process: once a held write is through, with
// the console put back.
BOOL WINAPI on_console_event(DWORD event) {
  if (event == CTRL_BREAK_EVENT || event == CTRL_C_EVENT) return TRUE;
  EnterCriticalSection(&writing);  // kept: the process is ending
  screen_flush();
  console_restore();
  return FALSE;  // the default handler ends the process
}

}  // namespace

bool console_start() {
  input = open_console(L"CONIN$");
  output = open_console(L"CONOUT$");
  if (input == INVALID_HANDLE_VALUE || output == INVALID_HANDLE_VALUE ||
      !GetConsoleMode(input, &saved_input_mode) ||
      !GetConsoleMode(output, &saved_output_mode)) {
    return false;
  }
  InitializeCriticalSection(&writing);
  SetConsoleCtrlHandler(nullptr, TRUE);  // Ctrl-C is a key, not an end
  SetConsoleCtrlHandler(on_console_event, TRUE);

  // No line input, echo or processed input: one key is one key, typed
  // ahead or not, and nothing is flushed.
  DWORD input_mode = saved_input_mode &
                     ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                       ENABLE_PROCESSED_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT);
  // The program writes CR LF and the bell itself, and wants them obeyed.
  DWORD output_mode = saved_output_mode | ENABLE_PROCESSED_OUTPUT;
  InterlockedExchange(&modes_changed, 1);
  return SetConsoleMode(input, input_mode) &&
         SetConsoleMode(output, output_mode);
}

void console_restore() {
  if (InterlockedExchange(&modes_changed, 0) == 0) return;
  SetConsoleMode(input, saved_input_mode);
  SetConsoleMode(output, saved_output_mode);
}

HANDLE console_input() {
  return input;
}

HANDLE console_output() {
  return output;
}

bool console_is_own() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

bool cursor_at_line_start() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  return !GetConsoleScreenBufferInfo(output, &info) ||
         info.dwCursorPosition.X == 0;
}

}  // namespace y2k::windows

namespace y2k::platform {

void hold_interruptions() {
  EnterCriticalSection(&windows::writing);
}

void release_interruptions() {
  LeaveCriticalSection(&windows::writing);
}

}  // namespace y2k::platform

#include "signals.h"

#include <signal.h>

#include "../core/platform.h"
#include "screen.h"
#include "terminal.h"

namespace y2k::host {
namespace {

// Of the signals whose default action ends the process, those that users
// and their tools send (kill, timeout, a closed window, limits) or that a
// crash raises: each restores the terminal at once.
const int ending_signals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGPROF,
    SIGVTALRM, SIGXCPU, SIGXFSZ, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,
};

// The rest, which only the system or a program of the user's own sends: a
// handler each would cost a system call each, over thirty of them. They are
// held back instead, and end the process once the terminal is restored.
sigset_t rarely_sent() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTRAP);
  sigaddset(&set, SIGSYS);
#ifdef SIGEMT
  sigaddset(&set, SIGEMT);
#endif
#ifdef SIGPOLL
  sigaddset(&set, SIGPOLL);
#endif
#ifdef SIGSTKFLT
  sigaddset(&set, SIGSTKFLT);
#endif
#ifdef SIGPWR
  sigaddset(&set, SIGPWR);
#endif
#ifdef SIGRTMIN
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) sigaddset(&set, s);
#endif
  return set;
}

const int stopping_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

sigset_t mask_at_start;
sigset_t mask_before_hold;

void end_as_signal_would(int signal_number) {
  screen_flush();
  terminal_restore();
  // SA_RESETHAND has put back the default action, so the signal raised
  // again ends the process once this handler returns.
  raise(signal_number);
}

// The screen's collected bytes are left alone: the run goes on after the
// stop and writes them itself, and one caught halfway through collecting
// them would be written wrong.
void stop_as_signal_would(int signal_number) {
  terminal_suspend();
  struct sigaction stop {
  }, ours;
  stop.sa_handler = SIG_DFL;
  sigaction(signal_number, &stop, &ours);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  raise(signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);  // stopped here until SIGCONT
  sigaction(signal_number, &ours, nullptr);
  // In an orphaned process group (a session leader's, as under setsid or
  // as a tmux pane's command) the kernel stops nobody, and no SIGCONT
  // follows: raw mode comes back here. After a real stop, SIGCONT's
  // handler runs only once this one returns, and finds it back already.
  terminal_resume();
}

void continue_raw(int) {
  terminal_resume();
}

void handle(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {
  }, before;
  action.sa_handler = handler;
  action.sa_flags = flags;
  // No other handler may run while one puts the terminal right.
  sigfillset(&action.sa_mask);
  // One call for the common case; the rare ignored one is put back.
  if (sigaction(signal_number, &action, &before) == 0 &&
      before.sa_handler == SIG_IGN) {
    sigaction(signal_number, &before, nullptr);
  }
}

}  // namespace

void signals_start() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);

  for (int s : ending_signals) handle(s, end_as_signal_would, SA_RESETHAND);
  sigset_t held = rarely_sent();
  sigprocmask(SIG_BLOCK, &held, &mask_at_start);
  for (int s : stopping_signals) handle(s, stop_as_signal_would, SA_RESTART);
  handle(SIGCONT, continue_raw, SA_RESTART);
}

void signals_end() {
  sigprocmask(SIG_SETMASK, &mask_at_start, nullptr);
}

void discard_pending_file_size_signal() {
  struct sigaction ignore {
  }, before;
  ignore.sa_handler = SIG_IGN;
  // Ignoring a pending signal discards it.
  sigaction(SIGXFSZ, &ignore, &before);
  sigaction(SIGXFSZ, &before, nullptr);
}

}  // namespace y2k::host

namespace y2k::platform {

void hold_interruptions() {
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &host::mask_before_hold);
}

void release_interruptions() {
  sigprocmask(SIG_SETMASK, &host::mask_before_hold, nullptr);
}

}  // namespace y2k::platform

#include "signals.h"

#include <signal.h>

#include "../core/platform.h"
#include "terminal.h"

namespace y2k::host {
namespace {

// Those whose default action ends the process, as far as this system has
// them; the real-time signals are added at start.
const int ending_signals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,
    SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2, SIGALRM,
    SIGTERM,   SIGXCPU, SIGXFSZ, SIGSYS,  SIGPROF, SIGVTALRM,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
const int stopping_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

sigset_t mask_before_hold;

void end_as_signal_would(int signal_number) {
  terminal_restore();
  // SA_RESETHAND has put back the default action, so the signal raised
  // again ends the process once this handler returns.
  raise(signal_number);
}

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
}

void continue_raw(int) {
  terminal_resume();
}

void handle(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {
  }, before;
  if (sigaction(signal_number, nullptr, &before) < 0) return;
  if (before.sa_handler == SIG_IGN) return;
  action.sa_handler = handler;
  action.sa_flags = flags;
  // No other handler may run while one puts the terminal right.
  sigfillset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void signals_start() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, nullptr);

  for (int s : ending_signals) handle(s, end_as_signal_would, SA_RESETHAND);
#ifdef SIGRTMIN
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) {
    handle(s, end_as_signal_would, SA_RESETHAND);
  }
#endif
  for (int s : stopping_signals) handle(s, stop_as_signal_would, SA_RESTART);
  handle(SIGCONT, continue_raw, SA_RESTART);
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

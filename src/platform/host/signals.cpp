// Every signal the program handles: each handler only notes what arrived, or does nothing at all.
#include "platform/host/signals.h"

#include <signal.h>

#include <atomic>

namespace platform {

namespace {

std::atomic<bool> forwardRequested{false};
std::atomic<bool> closeRequested{false};

void onForwardSignal(int) { forwardRequested = true; }
void onCloseSignal(int) { closeRequested = true; }

// A write to a server that has gone raises SIGPIPE: it must fail, so that Xlib learns of the loss, rather than
// end the program. A handler rather than an ignored signal: the programs this one starts (the browser) do not
// inherit it, as exec puts handled signals back to their default and keeps ignored ones ignored.
void writeFailed(int) {}

}  // namespace

void handleRequestSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = onForwardSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGUSR1, &action, nullptr);
  action.sa_handler = onCloseSignal;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  // A closed terminal or a finished ssh session. Ignored from the start (nohup), it stays ignored: the program
  // was started to outlive its terminal.
  struct sigaction hangUp {};
  if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN) sigaction(SIGHUP, &action, nullptr);
}

bool takeForwardRequest() { return forwardRequested.exchange(false); }
bool takeCloseRequest() { return closeRequested.exchange(false); }

bool bringInstanceForward(int processId) { return processId > 0 && kill(processId, SIGUSR1) == 0; }

void letBrokenPipesFail() {
  struct sigaction brokenPipe {};
  brokenPipe.sa_handler = writeFailed;
  sigemptyset(&brokenPipe.sa_mask);
  brokenPipe.sa_flags = SA_RESTART;
  sigaction(SIGPIPE, &brokenPipe, nullptr);
}

}  // namespace platform

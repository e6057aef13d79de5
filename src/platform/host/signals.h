// Every signal the program handles, and what it does on each. The rest keep the system's default: SDL is
// asked to install no handlers of its own (desktop.cpp), and sockets send without raising SIGPIPE.
#pragma once

namespace platform {

// The requests that arrive as signals, handled from the first claim of the window on (instance.cpp asks for
// them before it takes the single-instance lock, so that a process found through the lock always has them):
// - SIGUSR1: another start of the program asks this one to bring its window forward;
// - SIGTERM, SIGINT, SIGHUP: the desktop, Ctrl+C or a closed terminal (a finished ssh session) asks the run to
//   end, and it ends as a close does. A SIGHUP ignored from the start (nohup) stays ignored: the program was
//   started to outlive its terminal.
// Each handler only notes the request for the message loop to take. Handled rather than ignored, so that the
// programs this one starts (the browser) inherit none of it.
void handleRequestSignals();
// Whether the request arrived since it was last taken: each is reported once.
bool takeForwardRequest();
bool takeCloseRequest();
// Asks another instance, by its process id, to bring its window to the front (its SIGUSR1).
bool bringInstanceForward(int processId);

// SIGPIPE, from the moment the window's X display is watched: a write to a connection whose other end has
// gone (the X server) fails instead of ending the program.
void letBrokenPipesFail();

}  // namespace platform

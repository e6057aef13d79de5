// Opening an address with the desktop's handler for it.
#pragma once

#include <string>

namespace platform {

// Starts the command in GLIMMERHUT_BROWSER, else xdg-open, on the address, without waiting for it; false
// when it could not be started, which stderr tells once for each command and reason (a missing xdg-open
// names the package that brings it).
bool startBrowser(const std::string& address);

// Reaps the handlers that have ended, waiting for none: one that ended with a failure status or by a
// signal is told on stderr, once for each command and status. The program's loop calls it on every pass
// and once more as the program ends, so none lingers as a zombie and a failure is told soon after it.
void noteEndedBrowsers();

}  // namespace platform

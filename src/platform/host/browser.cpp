// The desktop's handler for addresses, started as a process of its own.
#include "platform/host/browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace platform {

namespace {

std::vector<pid_t> browsers;  // main thread only
// Commands already said not to start, each said once (main thread only).
std::vector<std::string> unstartable;

void reapBrowsers() {
  std::erase_if(browsers, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool startBrowser(const std::string& address) {
  reapBrowsers();
  const char* configured = std::getenv("GLIMMERHUT_BROWSER");
  std::string command = configured && *configured ? configured : "xdg-open";
  std::string argument = address;
  char* argv[] = {command.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, command.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    if (std::find(unstartable.begin(), unstartable.end(), command) == unstartable.end()) {
      unstartable.push_back(command);
      std::fprintf(stderr, "GlimmerHut: the browser \"%s\" cannot be started (%s); GLIMMERHUT_BROWSER names another\n",
                   command.c_str(), std::strerror(error));
    }
    return false;
  }
  browsers.push_back(pid);
  return true;
}

}  // namespace platform

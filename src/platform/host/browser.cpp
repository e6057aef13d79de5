// The desktop's handler for addresses, started as a process of its own.
#include "platform/host/browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host/saidonce.h"

extern char** environ;

namespace platform {

namespace {

constexpr const char* kDefaultBrowser = "xdg-open";
constexpr const char* kDefaultBrowserPackage = "xdg-utils";

struct Browser {
  pid_t pid;
  std::string command;
};

std::vector<Browser> browsers;  // main thread only
// What was said about the browsers, each said once.
SaidOnce said;

// How a handler that has ended went, or "" for a success.
std::string failureOf(int status) {
  if (WIFEXITED(status))
    return WEXITSTATUS(status) == 0 ? "" : "ended with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    return "was ended by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
  }
  return "";
}

}  // namespace

void noteEndedBrowsers() {
  std::erase_if(browsers, [](const Browser& browser) {
    int status = 0;
    const pid_t ended = waitpid(browser.pid, &status, WNOHANG);
    if (ended == 0) return false;
    // -1: it is no child to wait for any more, and what became of it cannot be known.
    if (ended == browser.pid) {
      const std::string failure = failureOf(status);
      if (!failure.empty()) {
        said.say("the browser \"" + browser.command + "\" " + failure + "; GLIMMERHUT_BROWSER names another");
      }
    }
    return true;
  });
}

bool startBrowser(const std::string& address) {
  noteEndedBrowsers();
  const char* configured = std::getenv("GLIMMERHUT_BROWSER");
  std::string command = configured && *configured ? configured : kDefaultBrowser;
  std::string argument = address;
  char* argv[] = {command.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, command.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    const std::string remedy = command == kDefaultBrowser && error == ENOENT
                                   ? std::string("the package ") + kDefaultBrowserPackage + " brings it, or "
                                   : "";
    said.say("the browser \"" + command + "\" cannot be started (" + std::strerror(error) + "); " + remedy +
             "GLIMMERHUT_BROWSER names another");
    return false;
  }
  browsers.push_back({pid, command});
  return true;
}

}  // namespace platform

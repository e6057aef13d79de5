// Every signal the program handles. SIGTERM, SIGINT and SIGHUP (a closed terminal, an ended ssh session) each
// become one close request once the program has claimed its window; a SIGHUP that the program's starter told
// it to ignore (nohup) stays ignored. What the program starts (the browser) inherits none of the handling.
// Each case runs in a process of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/host/browser.h"
#include "platform/host/instance.h"
#include "platform/host/signals.h"
#include "support/TempFolder.h"

namespace {

constexpr int kCloseRequested = 0;
constexpr int kNoRequest = 3;

// In the child: the signal's disposition as the program's starter left it, the window claimed, the signal.
[[noreturn]] void claimThenSignal(int signal, bool ignoredFromTheStart) {
  test::TempFolder runtime;
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  std::signal(signal, ignoredFromTheStart ? SIG_IGN : SIG_DFL);
  platform::publishWindow(u"SignalTestClass", u"SignalTest");
  std::raise(signal);
  const bool requested = platform::takeCloseRequest();
  const bool once = !platform::takeCloseRequest();
  platform::unpublishWindow();
  // _Exit runs no destructor: the folder goes first.
  std::filesystem::remove_all(runtime.path());
  std::_Exit(requested && once ? kCloseRequested : kNoRequest);
}

TEST(SignalsTest, EachSignalToEndIsOneCloseRequestAndAHangUpIgnoredFromTheStartStaysIgnored) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    int signal;
    bool ignoredFromTheStart;
    int exit;
  } cases[] = {
      {SIGTERM, false, kCloseRequested},
      {SIGINT, false, kCloseRequested},
      {SIGHUP, false, kCloseRequested},
      {SIGHUP, true, kNoRequest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.signal << (c.ignoredFromTheStart ? " ignored" : ""));
    EXPECT_EXIT(claimThenSignal(c.signal, c.ignoredFromTheStart), ::testing::ExitedWithCode(c.exit), "");
  }
}

constexpr int kNoneIgnored = 0;
constexpr int kSomeIgnored = 4;
constexpr int kNeverTold = 5;

// In the child: every signal handled as a run handles them, then a browser that writes down which signals it
// found ignored ("SigIgn:" of its status, a mask of bit signal - 1).
[[noreturn]] void handleAllThenStartABrowser() {
  test::TempFolder folder;
  const std::string browser = folder.file("browser.sh"), told = folder.file("ignored.txt");
  std::ofstream(browser) << "#!/bin/sh\ngrep '^SigIgn' /proc/$$/status > \"$1.new\" && mv \"$1.new\" \"$1\"\n";
  std::filesystem::permissions(browser, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
  setenv("GLIMMERHUT_BROWSER", browser.c_str(), 1);
  // As a start from a terminal finds it; one under nohup passes its ignored SIGHUP on, as it should.
  std::signal(SIGHUP, SIG_DFL);
  setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
  platform::publishWindow(u"SignalTestClass", u"SignalTest");
  platform::letBrokenPipesFail();
  int exit = kNeverTold;
  if (platform::startBrowser(told)) {
    std::string field, mask;
    for (int i = 0; i < 12000 && !std::filesystem::exists(told); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (std::ifstream(told) >> field >> mask) {
      const unsigned long long ignored = std::stoull(mask, nullptr, 16);
      exit = kNoneIgnored;
      for (const int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGUSR1}) {
        if ((ignored >> (signal - 1)) & 1) exit = kSomeIgnored;
      }
    }
  }
  platform::unpublishWindow();
  std::filesystem::remove_all(folder.path());
  std::_Exit(exit);
}

// Handled rather than ignored: exec puts a handled signal back to its default, an ignored one stays ignored.
TEST(SignalsTest, TheBrowserInheritsNoneOfTheProgramsHandling) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(handleAllThenStartABrowser(), ::testing::ExitedWithCode(kNoneIgnored), "");
}

}  // namespace

// The desktop's ways of ending a run by signal: SIGTERM, SIGINT and SIGHUP (a closed terminal, an ended ssh
// session) each become one close request once the program has claimed its window; a SIGHUP that the program's
// starter told it to ignore (nohup) stays ignored. Each case runs in a process of its own.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "platform/host/instance.h"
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

TEST(CloseSignalTest, EachSignalToEndIsOneCloseRequestAndAHangUpIgnoredFromTheStartStaysIgnored) {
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

}  // namespace

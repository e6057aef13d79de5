// The display layer's log: a log that cannot be opened or written is lost, said once a run, and never waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/host/datafolder.h"
#include "shell/log/DisplayLog.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

namespace {

TEST(DisplayLogTest, ALostLogIsSaidOnceAndTheRunGoesOn) {
  struct Case {
    const char* what;
    std::function<std::string(const test::TempFolder&)> make;  // the log folder
    std::string said;                                          // "{}" stands for the log's path
  };
  const Case cases[] = {
      {"a FIFO where the log goes",
       [](const test::TempFolder& f) {
         mkfifo(f.file("Log_SHAL.txt").c_str(), 0644);
         return f.path();
       },
       "GlimmerHut: the log {} is not a file; its lines are lost\n"},
      {"a folder where the log goes",
       [](const test::TempFolder& f) {
         std::filesystem::create_directory(f.file("Log_SHAL.txt"));
         return f.path();
       },
       "GlimmerHut: the log {} is not a file; its lines are lost\n"},
      {"a file where the log folder goes",
       [](const test::TempFolder& f) {
         std::ofstream(f.file("blocked")) << "x";
         return f.file("blocked/logs");
       },
       "GlimmerHut: the log {} cannot be made: {top}/blocked is a file, not a folder; its lines are lost\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder folder;
    const std::string logFolder = c.make(folder);
    platform::setLogFolder(logFolder);
    ScreenHAL::restartLog();
    testing::internal::CaptureStderr();
    ScreenHAL::log("first %d", 1);
    ScreenHAL::log("second");
    const std::string said = testing::internal::GetCapturedStderr();
    std::string wanted = c.said;
    wanted.replace(wanted.find("{}"), 2, logFolder + "/Log_SHAL.txt");
    if (const size_t top = wanted.find("{top}"); top != std::string::npos) wanted.replace(top, 5, folder.path());
    EXPECT_EQ(said, wanted);
  }
  platform::setLogFolder("");
}

// A write that fails (the disk full, or here the largest file the process may write) loses the line, and says
// so once.
TEST(DisplayLogTest, AFailedWriteIsSaidOnce) {
  test::TempFolder folder;
  platform::setLogFolder(folder.path());
  ScreenHAL::restartLog();
  ScreenHAL::log("a line that fits");
  const std::string text = test::saidUnderFileSizeLimit(20, [] {
    ScreenHAL::log("a line past the limit");
    ScreenHAL::log("another line past the limit");
  });
  EXPECT_EQ(text, "GlimmerHut: the log " + folder.file("Log_SHAL.txt") + " cannot be written; its lines are lost\n");
  platform::setLogFolder("");
}

}  // namespace

// The display layer's log: a log that cannot be opened or written is lost, said once a run, and never waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A log folder that cannot be made because the folder it would be made in may not be written names that
// folder. Permissions stop no write of root's, so as root the log is written by a child process that has
// become the unprivileged user "nobody" (skipped where that user cannot reach the temporary folder).
TEST(DisplayLogTest, ALogFolderThatMayNotBeMadeNamesTheFolderThatMayNotBeWritten) {
  constexpr uid_t kNobody = 65534;
  constexpr int kCannotTestHere = 3;
  struct Case {
    const char* what;
    const char* logFolder;  // below the test's folder, where "locked" may not be written
    std::string said;       // "{}" stands for the log's path, "{top}" for the test's folder
  };
  const Case cases[] = {
      {"its own folder", "locked/glimmerhut", "GlimmerHut: the log {} cannot be made: {top}/locked may not be written"},
      {"a folder further up", "locked/state/glimmerhut",
       "GlimmerHut: the log {} cannot be made: {top}/locked may not be written"},
      {"the log folder itself", "locked",
       "GlimmerHut: the log {} cannot be made: its folder {top}/locked may not be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder folder;
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    std::filesystem::create_directory(folder.file("locked"));
    ASSERT_EQ(chmod(folder.file("locked").c_str(), 0555), 0);
    const std::string logFolder = folder.file(c.logFolder);
    int said[2];
    ASSERT_EQ(pipe(said), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(kCannotTestHere);
      if (access(folder.path().c_str(), X_OK) != 0) _exit(kCannotTestHere);  // a private TMPDIR
      dup2(said[1], STDERR_FILENO);
      platform::setLogFolder(logFolder);
      ScreenHAL::restartLog();
      ScreenHAL::log("first");
      _exit(0);
    }
    close(said[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(said[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(said[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotTestHere) GTEST_SKIP() << "no other user can reach the temporary folder";
    std::string wanted = c.said + "; its lines are lost\n";
    wanted.replace(wanted.find("{}"), 2, logFolder + "/Log_SHAL.txt");
    wanted.replace(wanted.find("{top}"), 5, folder.path());
    EXPECT_EQ(text, wanted);
    EXPECT_FALSE(std::filesystem::exists(logFolder + "/Log_SHAL.txt"));
  }
}

}  // namespace

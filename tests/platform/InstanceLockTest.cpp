// The single-instance lock: only a plain file of the user's own, in a folder nobody else may write, is ever
// opened as the lock; anything else there is said once and the start goes on without the rule.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/host/instance.h"
#include "platform/host/paths.h"
#include "support/TempFolder.h"
#include "support/Variable.h"

namespace {

namespace fs = std::filesystem;

constexpr char16_t kClass[] = u"LockTestClass";
constexpr char16_t kTitle[] = u"LockTest";
constexpr uid_t kNobody = 65534;

std::string contents(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(InstanceLockTest, OnlyAPlainFileOfTheUsersOwnIsTheLock) {
  struct Case {
    const char* what;
    bool runtimeFolder;                            // XDG_RUNTIME_DIR set, else the temporary folder's
    std::function<void(const std::string&)> make;  // given the lock's path
    std::string said;                              // "{}" stands for the lock's path, "" for nothing
    bool rootOnly = false;
  };
  const auto precious = [](const std::string& at) { std::ofstream(at) << "precious"; };
  const std::string off = "; running without the single-instance rule\n";
  const Case cases[] = {
      {"nothing there yet", true, [](const std::string&) {}, ""},
      {"a FIFO", true, [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
       "GlimmerHut: the single-instance lock {} is not a plain file" + off},
      {"a folder", true, [](const std::string& at) { fs::create_directory(at); },
       "GlimmerHut: the single-instance lock {} is not a plain file" + off},
      {"a link to a file", true,
       [&](const std::string& at) {
         precious(at + ".target");
         fs::create_symlink(at + ".target", at);
       },
       "GlimmerHut: the single-instance lock {} is a link" + off},
      {"a hard link to a file", true,
       [&](const std::string& at) {
         precious(at + ".target");
         fs::create_hard_link(at + ".target", at);
       },
       "GlimmerHut: the single-instance lock {} is a hard link" + off},
      {"a file of another user", true,
       [&](const std::string& at) {
         precious(at);
         ASSERT_EQ(chown(at.c_str(), kNobody, kNobody), 0);
       },
       "GlimmerHut: the single-instance lock {} belongs to another user" + off, true},
      {"the user's own folder in the temporary folder", false, [](const std::string&) {}, ""},
      {"a folder there that others may write", false,
       [](const std::string& at) {
         const std::string folder = fs::path(at).parent_path();
         fs::create_directory(folder);
         ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
       },
       "GlimmerHut: the single-instance lock {} lies in {folder}, which others may write" + off},
      {"a folder there of another user", false,
       [](const std::string& at) {
         const std::string folder = fs::path(at).parent_path();
         fs::create_directory(folder);
         ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
         ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
       },
       "GlimmerHut: the single-instance lock {} lies in {folder}, which belongs to another user" + off, true},
      {"a link there to a folder of the user's", false,
       [](const std::string& at) {
         const std::string folder = fs::path(at).parent_path();
         fs::create_directory(folder + ".elsewhere");
         fs::create_directory_symlink(folder + ".elsewhere", folder);
       },
       "GlimmerHut: the single-instance lock {} lies in {folder}, which is a link" + off},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.rootOnly && getuid() != 0) continue;  // only root may give a file away
    test::TempFolder program, runtime, temporary;
    platform::setProgramFile(program.file("glimmerhut"));
    test::Variable runtimeVariable("XDG_RUNTIME_DIR", c.runtimeFolder ? runtime.path().c_str() : nullptr);
    platform::setTemporaryFolder(temporary.path());
    const std::string lock = platform::instanceLockPath(kClass, kTitle);
    const std::string folder = fs::path(lock).parent_path();
    EXPECT_EQ(folder, c.runtimeFolder ? runtime.path() : temporary.file("glimmerhut-" + std::to_string(getuid())));
    c.make(lock);
    // Something reading a FIFO as the lock would wait for a writer: one is there, so that a wait shows as a
    // wrong answer rather than a hang.
    const int writer = fs::is_fifo(lock) ? open(lock.c_str(), O_RDWR | O_NONBLOCK) : -1;
    const bool plain = c.said.empty();

    testing::internal::CaptureStderr();
    // As a start does it: look for a running instance, then claim the window; twice.
    for (int start = 0; start < 2; ++start) {
      EXPECT_EQ(platform::findPublishedWindow(kClass, kTitle), 0);
      EXPECT_TRUE(platform::publishWindow(kClass, kTitle));
      if (plain) {
        EXPECT_EQ(contents(lock), std::to_string(getpid()));
        struct stat st;
        ASSERT_EQ(stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0022, 0u);
      }
      platform::unpublishWindow();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    std::string wanted = c.said;
    if (const size_t at = wanted.find("{}"); at != std::string::npos) wanted.replace(at, 2, lock);
    if (const size_t at = wanted.find("{folder}"); at != std::string::npos) wanted.replace(at, 8, folder);
    EXPECT_EQ(said, wanted);
    // What lay there, or where a link led, is as it was.
    if (fs::exists(lock + ".target")) {
      EXPECT_EQ(contents(lock + ".target"), "precious");
    }
    if (fs::is_regular_file(fs::symlink_status(lock)) && !plain) {
      EXPECT_EQ(contents(lock), "precious");
    }
    if (writer >= 0) close(writer);
    if (fs::is_symlink(folder)) fs::remove(folder);
  }
  platform::setTemporaryFolder("");
  platform::setProgramFile("");
}

}  // namespace

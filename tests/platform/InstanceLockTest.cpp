// The single-instance lock: only a plain file of the user's own, in a folder nobody else may write, is ever
// opened as the lock; anything else there is said once and the start goes on without the rule.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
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

// The lock of a program in a folder of the test's own, in a runtime folder of its own.
struct OwnLock {
  OwnLock() {
    platform::setProgramFile(program.file("glimmerhut"));
    path = platform::instanceLockPath(kClass, kTitle);
  }
  ~OwnLock() { platform::setProgramFile(""); }

  test::TempFolder program, runtime;
  test::Variable runtimeVariable{"XDG_RUNTIME_DIR", runtime.path().c_str()};
  std::string path;
};

// Another process's claim, as a start makes it: the lock's file made where it is missing, locked and labelled.
int claim(const std::string& lock, const std::string& label) {
  const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(write(fd, label.data(), label.size()), static_cast<ssize_t>(label.size()));
  return fd;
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

// Between a start's opening of the lock and its locking, the running instance may end (it removes the file
// as it goes) and another start may claim a new one. The claim is only ever held on the file at the path, so
// that every later start meets it; a start that another claimed first is a second start.
TEST(InstanceLockTest, TheClaimIsHeldOnTheFileAtThePathNeverOnARemovedOne) {
  enum class Meanwhile { Nothing, RunningEnds, RunningEndsAndAnotherClaims };
  struct Case {
    const char* what;
    bool running;  // an instance holds the lock as the start opens it
    Meanwhile meanwhile;
    bool claims;
  };
  const Case cases[] = {
      {"no instance", false, Meanwhile::Nothing, true},
      {"an instance that goes on", true, Meanwhile::Nothing, false},
      {"an instance that ends", true, Meanwhile::RunningEnds, true},
      {"an instance that ends, and another start claims", true, Meanwhile::RunningEndsAndAnotherClaims, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OwnLock own;
    const std::string& lock = own.path;
    int running = c.running ? claim(lock, "1") : -1;
    int other = -1;
    platform::setLockOpenedHook([&] {
      if (c.meanwhile == Meanwhile::Nothing || running < 0) return;
      // As an instance ends: its file removed while it still holds it.
      unlink(lock.c_str());
      close(running);
      running = -1;
      if (c.meanwhile == Meanwhile::RunningEndsAndAnotherClaims) other = claim(lock, "2");
    });
    EXPECT_EQ(platform::publishWindow(kClass, kTitle), c.claims);
    platform::setLockOpenedHook({});
    EXPECT_EQ(contents(lock), c.claims ? std::to_string(getpid()) : c.running && other < 0 ? "1" : "2");
    // A later start finds the lock at the path held.
    const int later = open(lock.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(later, 0);
    EXPECT_NE(flock(later, LOCK_EX | LOCK_NB), 0);
    close(later);
    platform::unpublishWindow();
    if (running >= 0) close(running);
    if (other >= 0) close(other);
  }
}

// The lock file removed or replaced by hand while a start holds its claim: a later start claims a new one at the
// path, and the first one's end leaves that where it is, so that every start after meets it; a file put there
// by hand is left too. The first one's own file it removes.
TEST(InstanceLockTest, OnlyItsOwnerRemovesTheLockFile) {
  struct Case {
    const char* what;
    std::function<int(const std::string&)> meanwhile;  // given the lock's path; a descriptor to close, or -1
    std::string left;                                  // what the path holds after the end, "" for nothing
    bool held;                                         // a later start finds it held
  };
  const Case cases[] = {
      {"nothing", [](const std::string&) { return -1; }, "", false},
      {"removed, and a later start claims",
       [&](const std::string& lock) {
         unlink(lock.c_str());
         return claim(lock, "2");
       },
       "2", true},
      {"replaced by hand",
       [](const std::string& lock) {
         std::ofstream(lock + ".new") << "mine";
         fs::rename(lock + ".new", lock);
         return -1;
       },
       "mine", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OwnLock own;
    const std::string& lock = own.path;
    ASSERT_TRUE(platform::publishWindow(kClass, kTitle));
    const int other = c.meanwhile(lock);
    platform::unpublishWindow();
    EXPECT_EQ(fs::exists(lock) ? contents(lock) : "", c.left);
    if (fs::exists(lock)) {
      const int later = open(lock.c_str(), O_RDWR | O_CLOEXEC);
      EXPECT_EQ(flock(later, LOCK_EX | LOCK_NB) != 0, c.held);
      close(later);
    }
    if (other >= 0) close(other);
  }
}

}  // namespace

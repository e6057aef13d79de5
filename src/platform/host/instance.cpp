// Single instance through a locked file per user, data folder and window; requests arrive as signals
// (signals.h).
#include "platform/host/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "platform/host/files.h"
#include "platform/host/paths.h"
#include "platform/host/saidonce.h"
#include "platform/host/signals.h"
#include "platform/host/text.h"

namespace platform {

namespace {

int publishedFd = -1;
std::string publishedPath;
std::function<void()> lockOpenedHook;  // main thread only

uint64_t fnv1a(std::string_view text) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

std::mutex lockFolderLock;
std::string temporaryFolder = "/tmp";  // guarded by lockFolderLock
// The locks whose trouble was said.
SaidOnce unusableSaid;

// Said once a lock: the start goes on without the single-instance rule.
void sayUnusable(const std::string& path, const std::string& why) {
  unusableSaid.say(path, "the single-instance lock " + path + " " + why + "; running without the single-instance rule");
}

// $XDG_RUNTIME_DIR, or null when it is not set to a whole path.
const char* runtimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime && runtime[0] == '/' ? runtime : nullptr;
}

// The user's runtime folder, else a folder of the user's own in the temporary folder.
std::string lockFolder() {
  if (const char* runtime = runtimeFolder()) return runtime;
  std::lock_guard lock(lockFolderLock);
  return temporaryFolder + "/glimmerhut-" + std::to_string(getuid());
}

// The lock folder, made when missing. In the temporary folder it must be one nobody else may write, where
// another user could otherwise plant a FIFO or a link at the lock's name; when it is not, why says so.
std::string readyLockFolder(std::string& why) {
  const std::string folder = lockFolder();
  if (runtimeFolder() != nullptr) return folder;
  struct stat st;
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    why = "cannot be made in " + folder + ": " + std::strerror(errno);
  } else if (lstat(folder.c_str(), &st) != 0) {
    why = "cannot be made in " + folder + ": " + std::strerror(errno);
  } else if (S_ISLNK(st.st_mode)) {
    why = "lies in " + folder + ", which is a link";
  } else if (!S_ISDIR(st.st_mode)) {
    why = "lies in " + folder + ", which is not a folder";
  } else if (st.st_uid != getuid()) {
    why = "lies in " + folder + ", which belongs to another user";
  } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    why = "lies in " + folder + ", which others may write";
  }
  return folder;
}

std::string lockName(std::u16string_view className, std::u16string_view title) {
  std::string key = programFolder() + '\n' + toUtf8(className) + '\n' + toUtf8(title);
  char name[96];
  std::snprintf(name, sizeof name, "/glimmerhut-%u-%016llx.lock", static_cast<unsigned>(getuid()),
                static_cast<unsigned long long>(fnv1a(key)));
  return name;
}

// Opens the lock as a file nobody is trusted with; -1, with the reason in why, when it is not a plain file
// of this user's with no other name.
int openLock(const std::string& path, int flags, std::string& why) {
  struct stat st;
  const int fd = openPlainFile(AT_FDCWD, path, flags, Links::Refuse, st, 0600);
  if (fd < 0) {
    switch (errno) {
      case ELOOP:
        why = "is a link";
        break;
      case EISDIR:
      case ENXIO:
        why = "is not a plain file";
        break;
      default:
        why = std::string("cannot be opened: ") + std::strerror(errno);
    }
    return -1;
  }
  if (st.st_uid != getuid()) {
    why = "belongs to another user";
  } else if (st.st_nlink != 1) {
    why = "is a hard link";
  } else {
    return fd;
  }
  close(fd);
  return -1;
}

// Whether the locked file is still the one at the path: an instance that ended between our opening and our
// locking removed it, and a lock on a removed file keeps no later start out.
bool stillAtPath(int fd, const std::string& path) {
  struct stat held, there;
  return fstat(fd, &held) == 0 && lstat(path.c_str(), &there) == 0 && sameFile(held, there);
}

}  // namespace

std::string instanceLockPath(std::u16string_view className, std::u16string_view title) {
  return lockFolder() + lockName(className, title);
}

void setTemporaryFolder(std::string hostPath) {
  std::lock_guard lock(lockFolderLock);
  temporaryFolder = hostPath.empty() ? "/tmp" : std::move(hostPath);
}

bool publishWindow(std::u16string_view className, std::u16string_view title) {
  // Before the lock is taken, so that a process found through the lock always has them.
  handleRequestSignals();
  unpublishWindow();
  std::string why;
  const std::string path = readyLockFolder(why) + lockName(className, title);
  int fd = -1;
  // Each pass after the first follows another instance that removed the file as it ended.
  for (;;) {
    fd = why.empty() ? openLock(path, O_RDWR | O_CREAT, why) : -1;
    if (fd < 0) {
      sayUnusable(path, why);
      return true;
    }
    if (lockOpenedHook) lockOpenedHook();
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      return false;
    }
    if (stillAtPath(fd, path)) break;
    close(fd);
  }
  std::string pid = std::to_string(getpid());
  if (ftruncate(fd, 0) == 0 && write(fd, pid.data(), pid.size()) < 0) {
    // The lock alone still keeps a second instance out; it just cannot be brought forward.
  }
  publishedFd = fd;
  publishedPath = path;
  return true;
}

void unpublishWindow() {
  if (publishedFd < 0) return;
  // Removed while still locked: a start that opened the old file meanwhile finds it gone once it holds it,
  // and makes a new one to lock. A file that took its place (by hand, or a later start's lock) is not ours.
  if (stillAtPath(publishedFd, publishedPath)) unlink(publishedPath.c_str());
  close(publishedFd);
  publishedFd = -1;
}

int findPublishedWindow(std::u16string_view className, std::u16string_view title) {
  std::string why;
  const std::string path = readyLockFolder(why) + lockName(className, title);
  // What is not a lock of this user's is no instance; the claim says why.
  const int fd = why.empty() ? openLock(path, O_RDONLY, why) : -1;
  if (fd < 0) return 0;
  int pid = 0;
  if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
    char text[32] = {};
    ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n > 0) pid = std::atoi(text);
    // Held but not yet labelled: still another instance, just one we cannot signal.
    if (pid <= 0) pid = -1;
    if (pid == getpid()) pid = 0;
  }
  close(fd);  // also drops a shared lock we may have got
  return pid;
}

void setLockOpenedHook(std::function<void()> hook) { lockOpenedHook = std::move(hook); }

}  // namespace platform

// The settings file's path as SQLite takes it. SQLite refuses a file whose path, links resolved, is too long
// for the names it adds ("-journal") within its limit on paths. Such a file is opened as
// /proc/self/fd/N/registry.db, N a descriptor of its folder: the files SQLite adds to that name land beside
// it, and SQLite's fixed buffers for those names only ever see the short one. Only SQLite's resolving of
// links is left out for those names, where it would lead back to the long path.
#include "platform/host/hivepath.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/host/files.h"
#include "platform/host/hivefiles.h"

namespace platform::userhive {

namespace {

constexpr char kDescriptors[] = "/proc/self/fd/";

// SQLite's own file layer, but for a name through a folder's descriptor, which it takes as it is.
constexpr char kVfsName[] = "glimmerhut-descriptor";
sqlite3_vfs descriptorVfs;
sqlite3_vfs* ownVfs = nullptr;
std::once_flag registered;

int fullPathname(sqlite3_vfs*, const char* path, int size, char* out) {
  if (std::strncmp(path, kDescriptors, sizeof kDescriptors - 1) != 0)
    return ownVfs->xFullPathname(ownVfs, path, size, out);
  if (std::strlen(path) >= static_cast<size_t>(size)) return SQLITE_CANTOPEN;
  std::strcpy(out, path);
  return SQLITE_OK;
}

void registerVfs() {
  ownVfs = sqlite3_vfs_find(nullptr);
  descriptorVfs = *ownVfs;
  descriptorVfs.zName = kVfsName;
  descriptorVfs.pNext = nullptr;
  descriptorVfs.xFullPathname = fullPathname;
  sqlite3_vfs_register(&descriptorVfs, 0);
}

// The longest name SQLite adds to the file's path.
size_t longestSuffix() {
  size_t longest = 0;
  for (const SideFile& side : kSideFiles) longest = std::max(longest, std::strlen(side.suffix));
  return longest;
}

// The path with every link resolved, as SQLite resolves it: for a file not yet there, its folder's.
std::string resolved(const std::string& file, int& error) {
  error = 0;
  if (char* real = ::realpath(file.c_str(), nullptr)) {
    std::string path = real;
    std::free(real);
    return path;
  }
  error = errno;
  if (error != ENOENT) return "";
  const size_t slash = file.rfind('/');
  char* folder = ::realpath(file.substr(0, slash).c_str(), nullptr);
  if (folder == nullptr) return "";
  error = 0;
  std::string path = std::string(folder) + file.substr(slash);
  std::free(folder);
  return path;
}

}  // namespace

HivePath::HivePath(const std::string& file) : reach_(file) {
  int error = 0;
  const std::string real = resolved(file, error);
  if (error == ENAMETOOLONG) {
    reach_.clear();
    why_ = "its path is longer than the " + std::to_string(PATH_MAX - 1) + " bytes this system takes";
    return;
  }
  // What cannot be resolved is left to SQLite, which says why it cannot open it.
  const int limit = sqlite3_vfs_find(nullptr)->mxPathname;
  if (real.empty() || real.size() + longestSuffix() <= static_cast<size_t>(limit)) return;

  const size_t slash = real.rfind('/');
  folder_ = ::open(slash == 0 ? "/" : real.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const std::string through = kDescriptors + std::to_string(folder_);
  struct stat held, seen;
  // Without /proc the descriptor's name leads nowhere, or elsewhere.
  if (folder_ < 0 || ::fstat(folder_, &held) != 0 || ::stat(through.c_str(), &seen) != 0 || !sameFile(held, seen)) {
    close();
    reach_.clear();
    why_ = "its path is longer than the " + std::to_string(static_cast<size_t>(limit) - longestSuffix()) +
           " bytes SQLite takes for it, and without /proc/self/fd it cannot be reached another way";
    return;
  }
  std::call_once(registered, registerVfs);
  reach_ = through + real.substr(slash);
}

HivePath::~HivePath() { close(); }

HivePath::HivePath(HivePath&& other) noexcept { *this = std::move(other); }

HivePath& HivePath::operator=(HivePath&& other) noexcept {
  if (this == &other) return *this;
  close();
  folder_ = other.folder_;
  reach_ = std::move(other.reach_);
  why_ = std::move(other.why_);
  other.folder_ = -1;
  other.reach_.clear();
  other.why_.clear();
  return *this;
}

const char* HivePath::vfs() const { return folder_ < 0 ? nullptr : kVfsName; }

void HivePath::close() {
  if (folder_ >= 0) ::close(folder_);
  folder_ = -1;
}

}  // namespace platform::userhive

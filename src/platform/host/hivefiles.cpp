// The user hive's files on disk, looked at before SQLite opens them.
#include "platform/host/hivefiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/host/files.h"

namespace platform::userhive {

bool holdsNoPlainFile(const std::string& path) {
  const PathHolds holds = whatPathHolds(path, Links::Follow);
  return holds != PathHolds::Nothing && holds != PathHolds::PlainFile;
}

std::string sideFileTrouble(const std::string& path) {
  struct stat info;
  const int fd = openPlainFile(AT_FDCWD, path, O_RDONLY, Links::Refuse, info);
  if (fd >= 0) {
    ::close(fd);
    return "";
  }
  switch (errno) {
    case ELOOP:
      return "is a link";
    case EISDIR:
    case ENXIO:
      return "is not a plain file";
    case EACCES:
      // Not for a folder that may not be looked into: what cannot be found there is not there for SQLite either.
      return whatPathHolds(path, Links::Refuse) == PathHolds::Nothing ? "" : "may not be read";
    default:
      // Nothing there, or nothing to be found there.
      return "";
  }
}

std::string moveAside(const std::string& file) {
  std::error_code failed;
  std::string aside = file + ".damaged";
  for (int n = 2; std::filesystem::exists(aside, failed); ++n) aside = file + ".damaged" + std::to_string(n);
  std::filesystem::rename(file, aside, failed);
  if (failed) return "";
  std::error_code ignored;
  if (std::filesystem::exists(file + "-wal", ignored)) std::filesystem::rename(file + "-wal", aside + "-wal", ignored);
  std::filesystem::remove(file + "-shm", ignored);
  return aside;
}

bool writable(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

std::string fileUri(const std::string& file, const char* query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    }
  }
  return uri + "?" + query;
}

}  // namespace platform::userhive

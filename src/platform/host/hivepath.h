// How SQLite reaches the settings file: by its own path where SQLite takes that path, else through a
// descriptor of its folder. Internal to the hive's connection (hiveconnection.h).
#pragma once

#include <string>

namespace platform::userhive {

class HivePath {
 public:
  // The path of the settings file, its folder made.
  explicit HivePath(const std::string& file);
  HivePath() = default;
  ~HivePath();
  HivePath(HivePath&& other) noexcept;
  HivePath& operator=(HivePath&& other) noexcept;
  HivePath(const HivePath&) = delete;
  HivePath& operator=(const HivePath&) = delete;

  // The path SQLite opens and the files beside it are looked at by: the file's own, or one through its
  // folder's descriptor. "" when the file cannot be reached; why() then says why.
  const std::string& reach() const { return reach_; }
  const std::string& why() const { return why_; }
  // The SQLite VFS that opens reach(): null for SQLite's own.
  const char* vfs() const;

 private:
  void close();

  int folder_ = -1;  // the descriptor reach() goes through, or -1
  std::string reach_;
  std::string why_;
};

}  // namespace platform::userhive

// The user hive's files on disk: the settings file, the files SQLite keeps beside it, and what may be done
// with them before SQLite is let near them. Internal to hiveconnection.cpp.
#pragma once

#include <string>

namespace platform::userhive {

// The files SQLite keeps beside the settings file, and what each is to it.
struct SideFile {
  const char* suffix;
  const char* what;
};
inline constexpr SideFile kSideFiles[] = {
    {"-journal", "rollback journal"}, {"-wal", "write-ahead log"}, {"-shm", "write-ahead log's index"}};

// Whether something lies at the settings file's path that is not a plain file: a FIFO, a folder, a device, a
// link to nothing. A link to a plain file is the file.
bool holdsNoPlainFile(const std::string& path);

// What keeps SQLite from using the side file at the path, as it would be told after the path ("is a link"),
// or "" for none there or a plain file that may be read. SQLite opens a side file as its own: a link it
// refuses, a FIFO it waits on for ever. Looked at before SQLite opens anything, since closing a descriptor
// of a file drops every lock this process holds on it.
std::string sideFileTrouble(const std::string& path);

// A file that is not a database is kept under a name of its own, with its write-ahead log, so that
// nothing is lost and a fresh hive can take its place. The name it was kept under, or "" when it could
// not be moved.
std::string moveAside(const std::string& file);

// Whether the path may be written. Write bits count even where the host would let the process write
// anyway (as root): a file or folder its owner made read-only is left as it is.
bool writable(const std::string& path);

// A file URI for SQLite: every byte outside the unreserved set percent-encoded.
std::string fileUri(const std::string& file, const char* query);

}  // namespace platform::userhive

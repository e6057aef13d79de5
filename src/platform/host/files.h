// The host's files behind the handheld's file handles: opened by host path, read, written, moved in,
// synced, removed, and mapped read-only. Failures leave the host's error number in errno; the handheld's
// file calls (api/file.h) turn it into theirs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/host/handles.h"

struct stat;

namespace platform {

// An open file: the object behind its handle, which closes it.
class HostFile : public KernelObject {
 public:
  HostFile(int descriptor, bool readable, bool writable);
  ~HostFile() override;

  const bool readable;
  const bool writable;

  // At the end of the file a read stops short; -1 on failure.
  int64_t read(void* buffer, size_t size);
  // The count written, which is short only on failure.
  int64_t write(const void* buffer, size_t size, bool& failed);
  enum class From { Start, Here, End };
  // The new position, or -1.
  int64_t seek(int64_t offset, From from);
  int64_t position();
  int64_t size();
  bool sync();
  // Reads at an absolute position without moving the file's own; the count read, or -1.
  int64_t readAt(uint64_t offset, void* buffer, size_t size);

 private:
  friend class HostMapping;
  const int descriptor_;
};

enum class Creation { New, Always, Existing, OpenAlways, Truncate };
// Null on failure. Only a file of its own bytes can be opened, as openPlainFile opens one.
HostFile* openHostFile(const std::string& path, bool readable, bool writable, Creation creation, bool& existed);
bool isHostFolder(const std::string& path);

// What lies at a path, for a program that trusts nothing it finds there. Other is a FIFO, socket or device,
// and, links followed, a link to nothing.
enum class PathHolds { Nothing, PlainFile, Folder, Link, Other };
enum class Links { Follow, Refuse };
PathHolds whatPathHolds(const std::string& path, Links links);
// A file of its own bytes, links followed.
bool isHostRegularFile(const std::string& path);

// The one way to open a file the program does not trust: only a plain file is opened, nothing there is
// waited on (a FIFO, a device), and a link is followed only when allowed. The path is taken from the
// folder descriptor (AT_FDCWD: the current folder). A descriptor that blocks as usual and is closed on exec,
// with what fstat says of it in info; -1 on failure with errno: EISDIR for a folder, ELOOP for a link
// refused, ENXIO for anything else that is no plain file, else open's own. existed, when given, says
// whether a file was there before the open (one O_CREAT made was not).
int openPlainFile(int folder, const std::string& path, int flags, Links links, struct stat& info, unsigned mode = 0644,
                  bool* existed = nullptr);
// Whether two looks at files (stat, fstat) saw the same file.
bool sameFile(const struct stat& one, const struct stat& other);
bool hostPathExists(const std::string& path);
// The error number for a missing file: ENOTDIR when a folder on the way is missing too.
int missingFileError(const std::string& path);
bool removeHostFile(const std::string& path);
// Whether this user may make files in the folder: false for one of another's without write and search
// permission for others, or on a read-only file system.
bool mayWriteHostFolder(const std::string& path);

// A read-only mapping of a whole file; it stays usable after the file is closed.
class HostMapping : public KernelObject {
 public:
  // Null on failure.
  static HostMapping* of(HostFile& file);
  ~HostMapping() override;
  uint64_t size() const { return size_; }
  // A view of the given bytes; null on failure. It outlives the mapping.
  void* view(uint64_t offset, uint64_t length);

 private:
  HostMapping(int descriptor, uint64_t size) : descriptor_(descriptor), size_(size) {}
  const int descriptor_;
  const uint64_t size_;
};
// False for an address that no view begins at.
bool unmapView(const void* address);

// For readers that keep their own position over a shared handle (the archive reader): the count read
// at the position, or -1.
int64_t readFileAt(HANDLE file, uint64_t offset, void* buffer, size_t size);
// The file's size in 64 bits, or -1.
int64_t fileSize(HANDLE file);

}  // namespace platform

// Host files over POSIX descriptors, and read-only mappings of them.
#include "platform/host/files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "platform/host/memory.h"

namespace platform {

namespace {

// The whole mapping as mmap made it: the page-aligned base and the span from it, which munmap
// needs back, while callers hold only an address that may lie inside the first page.
struct View {
  void* base;  // page-aligned start handed to munmap
  size_t length;
};

std::mutex viewsLock;
// unmapView finds a view only by the exact address view handed out; an address elsewhere inside a
// view is not found.
std::map<const void*, View> views;  // guarded by viewsLock; keyed by the address handed out

}  // namespace

HostFile::HostFile(int descriptor, bool readable, bool writable)
    : readable(readable), writable(writable), descriptor_(descriptor) {}

HostFile::~HostFile() { ::close(descriptor_); }

// Loops until size bytes are in or the end of the file is met, retrying reads that a signal cut
// short; any failure returns -1, even after some bytes were read.
int64_t HostFile::read(void* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::read(descriptor_, static_cast<char*>(buffer) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

// Short writes are carried on from where they stopped; on an error, failed is set and the bytes
// already written are still counted.
int64_t HostFile::write(const void* buffer, size_t size, bool& failed) {
  size_t done = 0;
  failed = false;
  while (done < size) {
    ssize_t n = ::write(descriptor_, static_cast<const char*>(buffer) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed = true;
      break;
    }
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

int64_t HostFile::seek(int64_t offset, From from) {
  const int whence = from == From::Start ? SEEK_SET : from == From::Here ? SEEK_CUR : SEEK_END;
  return ::lseek(descriptor_, static_cast<off_t>(offset), whence);
}

// Seeking zero bytes from the current position reports the position without moving it.
int64_t HostFile::position() { return ::lseek(descriptor_, 0, SEEK_CUR); }

int64_t HostFile::size() {
  struct stat st;
  return ::fstat(descriptor_, &st) == 0 ? st.st_size : -1;
}

bool HostFile::sync() { return ::fsync(descriptor_) == 0; }

// Each turn asks pread for the rest at offset plus what is done, so the shared position of the
// descriptor never moves.
int64_t HostFile::readAt(uint64_t offset, void* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(descriptor_, static_cast<char*>(buffer) + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

HostFile* openHostFile(const std::string& path, bool readable, bool writable, Creation creation, bool& existed) {
  // A file asked for neither reading nor writing is opened read-only.
  int flags = O_CLOEXEC | (readable && writable ? O_RDWR : writable ? O_WRONLY : O_RDONLY);
  // New fails on an existing file (O_EXCL), Always makes or empties one, Existing and Truncate
  // need one there, and OpenAlways makes one only when it is missing.
  switch (creation) {
    case Creation::New:
      flags |= O_CREAT | O_EXCL;
      break;
    case Creation::Always:
      flags |= O_CREAT | O_TRUNC;
      break;
    case Creation::Existing:
      break;
    case Creation::OpenAlways:
      flags |= O_CREAT;
      break;
    case Creation::Truncate:
      flags |= O_TRUNC;
      break;
  }
  struct stat info;
  const int fd = openPlainFile(AT_FDCWD, path, flags, Links::Follow, info, 0644, &existed);
  // The HostFile owns the descriptor from here and closes it when destroyed.
  return fd < 0 ? nullptr : new HostFile(fd, readable, writable);
}

bool isHostFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

PathHolds whatPathHolds(const std::string& path, Links links) {
  struct stat st;
  // lstat sees a link itself rather than what it points at; with links followed, stat then looks
  // at the target, and a link to nothing gives Other.
  if (::lstat(path.c_str(), &st) != 0) return PathHolds::Nothing;
  if (S_ISLNK(st.st_mode)) {
    if (links == Links::Refuse) return PathHolds::Link;
    if (::stat(path.c_str(), &st) != 0) return PathHolds::Other;
  }
  return S_ISREG(st.st_mode) ? PathHolds::PlainFile : S_ISDIR(st.st_mode) ? PathHolds::Folder : PathHolds::Other;
}

bool isHostRegularFile(const std::string& path) { return whatPathHolds(path, Links::Follow) == PathHolds::PlainFile; }

int openPlainFile(int folder, const std::string& path, int flags, Links links, struct stat& info, unsigned mode,
                  bool* existed) {
  // With O_NOFOLLOW, openat fails on a final link instead of following one put there after the
  // look.
  const int noFollow = links == Links::Refuse ? O_NOFOLLOW : 0;
  // What is there is looked at first, so that a device is never opened; what is put there after the look
  // is caught on the descriptor.
  const bool there = ::fstatat(folder, path.c_str(), &info, noFollow ? AT_SYMLINK_NOFOLLOW : 0) == 0;
  if (existed != nullptr) *existed = there;
  if (there && !S_ISREG(info.st_mode)) {
    // A link is seen here only when links are refused, as fstatat then does not follow it.
    errno = S_ISDIR(info.st_mode) ? EISDIR : S_ISLNK(info.st_mode) ? ELOOP : ENXIO;
    return -1;
  }
  // Not blocking, so that a FIFO put there after the look is refused rather than waited on.
  const int fd = ::openat(folder, path.c_str(), flags | noFollow | O_NONBLOCK | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) return -1;
  // The open descriptor is looked at again, so a swap between the fstatat and the openat is caught
  // on what was actually opened.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int why = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
    ::close(fd);
    errno = why;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool sameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool hostPathExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

int missingFileError(const std::string& path) {
  // For "/a/b/c" the folder "/a/b" is looked at: ENOENT when it exists, else ENOTDIR; a path with
  // no slash, or one only at its start, gives ENOENT.
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return ENOENT;
  return hostPathExists(path.substr(0, slash)) ? ENOENT : ENOTDIR;
}

bool removeHostFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool mayWriteHostFolder(const std::string& path) { return ::access(path.c_str(), W_OK | X_OK) == 0; }

HostMapping* HostMapping::of(HostFile& file) {
  const int64_t size = file.size();
  // A file of no bytes cannot be mapped, hence EINVAL; a negative size keeps the errno fstat left.
  if (size <= 0) {
    errno = size == 0 ? EINVAL : errno;
    return nullptr;
  }
  // A duplicate of the file's own descriptor, so closing the file leaves the mapping usable.
  int fd = ::fcntl(file.descriptor_, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  return new HostMapping(fd, static_cast<uint64_t>(size));
}

HostMapping::~HostMapping() { ::close(descriptor_); }

void* HostMapping::view(uint64_t offset, uint64_t length) {
  // The host maps whole pages: map from the page holding the offset and hand out the address inside it.
  const uint64_t page = memory::pageSize();
  const uint64_t start = offset / page * page;
  // With 4096-byte pages, offset 5000 and length 100 map from 4096 over 1004 bytes, and the
  // address handed out is base plus 904.
  const size_t span = static_cast<size_t>(length + (offset - start));
  void* base = ::mmap(nullptr, span, PROT_READ, MAP_PRIVATE, descriptor_, static_cast<off_t>(start));
  if (base == MAP_FAILED) return nullptr;
  void* address = static_cast<char*>(base) + (offset - start);
  std::lock_guard lock(viewsLock);
  views[address] = View{base, span};
  return address;
}

// The entry is taken out under the lock and the pages unmapped after it is released.
bool unmapView(const void* address) {
  View view;
  {
    std::lock_guard lock(viewsLock);
    auto it = views.find(address);
    if (it == views.end()) return false;
    view = it->second;
    views.erase(it);
  }
  ::munmap(view.base, view.length);
  return true;
}

int64_t readFileAt(HANDLE file, uint64_t offset, void* buffer, size_t size) {
  auto* f = handleObject<HostFile>(file);
  // A null from handleObject returns -1 without setting the last error.
  if (f == nullptr) return -1;
  const int64_t n = f->readAt(offset, buffer, size);
  if (n < 0) setLastError(ERROR_READ_FAULT);
  return n;
}

int64_t fileSize(HANDLE file) {
  auto* f = handleObject<HostFile>(file);
  if (f == nullptr) return -1;
  const int64_t size = f->size();
  if (size < 0) setLastError(ERROR_GEN_FAILURE);
  return size;
}

}  // namespace platform

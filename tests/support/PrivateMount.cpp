#include "support/PrivateMount.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace test {

namespace {

constexpr char kFiller[] = "/.filler";

std::string failed(const std::string& what) { return what + " failed: " + std::strerror(errno); }

// Once per thread: its own mount namespace, "" when it has one, else why not.
const std::string& ownNamespace() {
  thread_local const std::string why = [] {
    if (geteuid() != 0) return std::string("the test does not run as root, and mounting needs root");
    if (unshare(CLONE_NEWNS) != 0) return failed("a mount namespace of the test's own");
    // Where / is a mount point, nothing below it shows outside any more; elsewhere (in a chroot) each mount's
    // folder is made private on its own.
    mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    return std::string();
  }();
  return why;
}

}  // namespace

PrivateMount::PrivateMount(const std::string& at, size_t bytes) : at_(at) {
  why_ = ownNamespace();
  if (!why_.empty()) return;
  // A mount of its own, private to this namespace, so that what is mounted on it shows nowhere else. A folder
  // that is no mount point becomes one, bound on itself.
  if (mount(nullptr, at.c_str(), nullptr, MS_PRIVATE, nullptr) != 0) {
    if (errno != EINVAL) {
      why_ = failed("making " + at + " private");
      return;
    }
    if (mount(at.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      why_ = failed("binding " + at + " on itself");
      return;
    }
    bound_ = true;
    if (mount(nullptr, at.c_str(), nullptr, MS_PRIVATE, nullptr) != 0) {
      why_ = failed("making " + at + " private");
      return;
    }
  }
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    why_ = failed("mounting a tmpfs on " + at);
    return;
  }
  ready_ = true;
}

PrivateMount::~PrivateMount() {
  if (ready_) umount2(at_.c_str(), MNT_DETACH);
  if (bound_) umount2(at_.c_str(), MNT_DETACH);
}

void PrivateMount::fill(size_t room) {
  const std::string filler = at_ + kFiller;
  const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::vector<char> page(4096, '\xee');
  off_t written = 0;
  for (ssize_t n; (n = write(fd, page.data(), page.size())) > 0;) written += n;
  // tmpfs gives back whole pages, so the room is whole pages too.
  const off_t freed = static_cast<off_t>((room + page.size() - 1) / page.size() * page.size());
  if (ftruncate(fd, written > freed ? (written - freed) / 4096 * 4096 : 0) != 0) {
    // The disk stays full: the test's checks say so.
  }
  close(fd);
}

void PrivateMount::empty() { unlink((at_ + kFiller).c_str()); }

}  // namespace test

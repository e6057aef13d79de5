#include "support/PrivateMount.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <vector>

namespace test {

namespace {

constexpr char kFiller[] = "/.filler";

// Once per thread: its own mount namespace, whose mounts never reach the system's.
bool ownNamespace() {
  thread_local const bool own =
      unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return own;
}

}  // namespace

PrivateMount::PrivateMount(const std::string& at, size_t bytes) : at_(at) {
  if (geteuid() != 0 || !ownNamespace()) return;
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  ready_ = mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

PrivateMount::~PrivateMount() {
  if (ready_) umount2(at_.c_str(), MNT_DETACH);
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

// A small file system (tmpfs) mounted for one test alone: in a mount namespace of the calling thread's own,
// which the programs it starts share, so that it shows nowhere else and goes with the test process. It can
// be filled, as a full disk is. Mounting needs root; where it cannot be done, ready() is false and why() says
// what stood in the way.
#pragma once

#include <cstddef>
#include <string>

namespace test {

class PrivateMount {
 public:
  // Over the folder `at`, which must be there; what it held is hidden while the mount lives.
  PrivateMount(const std::string& at, size_t bytes);
  ~PrivateMount();
  PrivateMount(const PrivateMount&) = delete;
  PrivateMount& operator=(const PrivateMount&) = delete;

  bool ready() const { return ready_; }
  const std::string& why() const { return why_; }
  // A file of the mount's own takes all its room but `room` bytes (whole pages).
  void fill(size_t room);
  // The room fill took is given back.
  void empty();

 private:
  std::string at_;
  bool ready_ = false;
  bool bound_ = false;  // at_ was bound on itself to be a mount of its own
  std::string why_;
};

}  // namespace test

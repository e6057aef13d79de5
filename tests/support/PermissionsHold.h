// While one lives, file permissions hold for the calling thread even when it runs as root: the capabilities
// that pass over them are left out of its effective set, and come back at the end. A file its owner may not
// read is then unreadable to the test as to any user.
#pragma once

namespace test {

class PermissionsHold {
 public:
  PermissionsHold();
  ~PermissionsHold();
  PermissionsHold(const PermissionsHold&) = delete;
  PermissionsHold& operator=(const PermissionsHold&) = delete;

  // False where the thread's capabilities could not be changed: permissions may not hold.
  bool ready() const { return ready_; }

 private:
  bool ready_ = false;
  bool dropped_ = false;
  unsigned effective_[2] = {};
};

}  // namespace test

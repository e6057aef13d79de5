/*
 * Takes CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH out of the calling thread's effective capability
 * set on construction and, only if it took them out, puts the saved effective sets back on
 * destruction. Capabilities are read and written through raw capget and capset with version 3
 * headers, which carry two data words.
 */
#include "support/PermissionsHold.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace test {

namespace {

// The calling thread's capabilities; glibc has no call of its own for them.
bool getCaps(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capget, &header, data) == 0;
}

bool setCaps(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capset, &header, data) == 0;
}

// Both capabilities number below 32, so both bits sit in the first data word.
constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

}  // namespace

PermissionsHold::PermissionsHold() {
  __user_cap_data_struct data[2];
  if (!getCaps(data)) return;
  effective_[0] = data[0].effective;
  effective_[1] = data[1].effective;
  // Neither is in effect: nothing is dropped, dropped_ stays false and the destructor changes
  // nothing.
  if ((data[0].effective & kOverrides) == 0) {
    ready_ = true;
    return;
  }
  data[0].effective &= ~kOverrides;
  dropped_ = ready_ = setCaps(data);
}

PermissionsHold::~PermissionsHold() {
  if (!dropped_) return;
  __user_cap_data_struct data[2];
  if (!getCaps(data)) return;
  data[0].effective = effective_[0];
  data[1].effective = effective_[1];
  setCaps(data);
}

}  // namespace test

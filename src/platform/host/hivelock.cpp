// Another process's lock on the user hive: bounded waits, told once.
#include "platform/host/hivelock.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace platform::userhive {

bool LockWaits::isBusy(int code) { return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED; }

// SQLite's busy handler: 1 asks SQLite to try again, 0 hands the busy code back. Attempt 0 starts
// the wait's clock, so each statement gets its own kWaitMs; at 10 ms a pause that is about 100
// tries.
int LockWaits::handler(void* waits, int attempt) {
  LockWaits& self = *static_cast<LockWaits*>(waits);
  Wait& wait = self.current();
  if (wait.gaveUp) return 0;
  const uint64_t now = self.now();
  if (attempt == 0) wait.since = now;
  if (now - wait.since >= kWaitMs) {
    // Left set, so the next call of this kind returns at once until one gets through.
    wait.gaveUp = true;
    return 0;
  }
  self.pause(kRetryMs);
  return 1;
}

int LockWaits::answered(int code) {
  if (!isBusy(code)) {
    // A result that is not busy ends the giving up of the current kind only.
    current().gaveUp = false;
  } else {
    told_.say(file_, "the settings file " + file_ +
                         " is held by another program; settings it cannot give now are the defaults, and saves "
                         "wait until it is free");
  }
  return code;
}

uint64_t LockWaits::now() const {
  // A clock a test sets stands in for the steady clock.
  if (clock_.now) return clock_.now();
  const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void LockWaits::pause(uint64_t ms) const {
  if (clock_.pause) {
    clock_.pause(ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

}  // namespace platform::userhive

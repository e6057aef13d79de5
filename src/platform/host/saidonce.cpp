// The memory of what stderr has said.
#include "platform/host/saidonce.h"

#include <cstdio>

namespace platform {

bool SaidOnce::first(const std::string& key) {
  std::lock_guard lock(lock_);
  return said_.insert(key).second;
}

void SaidOnce::say(const std::string& key, const std::string& line) {
  if (first(key)) std::fprintf(stderr, "GlimmerHut: %s\n", line.c_str());
}

void SaidOnce::forget() {
  std::lock_guard lock(lock_);
  said_.clear();
}

}  // namespace platform

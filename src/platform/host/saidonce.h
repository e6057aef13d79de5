// The memory of what stderr has said: trouble met again and again (at every registry call, every font
// created, every address opened) is said once.
#pragma once

#include <mutex>
#include <set>
#include <string>

namespace platform {

// What was said, by key. Any thread may use one.
class SaidOnce {
 public:
  // True the first time the key comes, and false from then on (until forget).
  bool first(const std::string& key);
  // Says the line on stderr as the program's ("GlimmerHut: line") the first time the key comes; a line
  // alone is its own key.
  void say(const std::string& key, const std::string& line);
  void say(const std::string& line) { say(line, line); }
  // Every key is new again.
  void forget();

 private:
  std::mutex lock_;
  std::set<std::string> said_;  // guarded by lock_
};

}  // namespace platform

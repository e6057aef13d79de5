// The text of an input script for a run of the real program, written event by event.
#pragma once

#include <string>
#include <utility>

namespace script {

class Text {
 public:
  Text() = default;
  // Goes on from lines already written, such as start::toTheGame's.
  explicit Text(std::string start) : text_(std::move(start)) {}

  // The key down at t and up `hold` ms later.
  void key(int t, const char* name, int hold = 50) {
    line(t, std::string("key down ") + name);
    line(t + hold, std::string("key up ") + name);
  }
  void line(int t, const std::string& event) { text_ += std::to_string(t) + " " + event + "\n"; }
  void capture(int t, const std::string& file) { line(t, "capture " + file); }
  void close(int t) { line(t, "close"); }
  void lines(const std::string& text) { text_ += text; }
  // Each letter a key 300 ms after the one before; t ends at the last.
  void type(int& t, const char* letters) {
    for (const char* c = letters; *c != 0; ++c) key(t += 300, std::string(1, *c).c_str());
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace script

// Runs code while the process may write files of at most some bytes, as a full disk would let it: writes
// past the limit fail. What the code says on stderr goes through a pipe, which the limit does not reach.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace test {

// What the call wrote to stderr while the limit held.
std::string saidUnderFileSizeLimit(size_t bytes, const std::function<void()>& call);

}  // namespace test

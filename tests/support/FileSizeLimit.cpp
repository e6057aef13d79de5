/*
 * Runs a call with stderr sent into a pipe and the process's file size limit lowered to `bytes`,
 * then puts both back and returns what the pipe caught. The limit and the SIGXFSZ handling are
 * restored before stderr, and the pipe's write end is closed before reading, so that the read loop
 * sees end of file.
 */
#include "support/FileSizeLimit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace test {

std::string saidUnderFileSizeLimit(size_t bytes, const std::function<void()>& call) {
  int said[2];
  if (pipe(said) != 0) return "no pipe";
  // Flushed first so that text buffered before the call reaches the real stderr, not the pipe.
  std::fflush(stderr);
  const int keptStderr = dup(STDERR_FILENO);
  dup2(said[1], STDERR_FILENO);
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  // Past the limit a write fails with EFBIG instead of ending the process.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &small);
  call();
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous);
  std::fflush(stderr);
  dup2(keptStderr, STDERR_FILENO);
  close(keptStderr);
  close(said[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(said[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(said[0]);
  return text;
}

}  // namespace test

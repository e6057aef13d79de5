/*
 * Starts a program as a child whose script, stderr file and saved data all sit in a test folder,
 * waits for it within a time limit, and reports its exit code, peak memory and what it wrote to
 * stderr. runProgram spawns it at once; runProgramHeld forks a child that blocks on a pipe until
 * the caller's callback has run with its process id, and only then execs. Both write script.txt
 * and build the environment before starting, and both end in waitForRun.
 */
#include "support/ProgramRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace test {

namespace {

// The run's environment: the caller's entries first (the first of two equal names is the one a program sees),
// then the headless run in the folder, then the test's own less what would point elsewhere.
std::vector<std::string> runEnvironment(const std::string& folder, const std::vector<std::string>& environment) {
  std::vector<std::string> env = environment;
  for (const char* entry : {"GLIMMERHUT_HEADLESS=1"}) env.push_back(entry);
  env.push_back("GLIMMERHUT_DATA=" + folder);
  env.push_back("GLIMMERHUT_SCRIPT=" + folder + "/script.txt");
  // Saved settings and scores go to the folder too, never to the user's own.
  env.push_back("XDG_DATA_HOME=" + folder);
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    // Inherited GLIMMERHUT_ and XDG_DATA_HOME entries are dropped so the test's own settings
    // cannot send the run elsewhere; the caller's entries stay even with those names, since they
    // come first.
    if (entry.rfind("GLIMMERHUT_", 0) != 0 && entry.rfind("XDG_DATA_HOME=", 0) != 0) env.push_back(entry);
  }
  return env;
}

// The pointers point into the strings' buffers, so `strings` must outlive the list unchanged; the
// closing null ends the list as exec expects.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> list;
  for (std::string& s : strings) list.push_back(s.data());
  list.push_back(nullptr);
  return list;
}

// Waits for the process within the time limit, then reads what it said.
ProgramResult waitForRun(pid_t pid, const std::string& errorsFile, int timeLimitSeconds) {
  ProgramResult result;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeLimitSeconds);
  int status = 0;
  rusage usage{};
  // wait4 has no timeout, so it is polled every 5 ms; 0 means the child is still running.
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &usage);
      // A status of -1 marks a killed run, so no exit code is taken from it.
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  // On Linux ru_maxrss is given in KiB.
  result.peakKiB = usage.ru_maxrss;
  // Read only after the child has ended, so the file holds all it wrote.
  std::ifstream errors(errorsFile);
  std::stringstream text;
  text << errors.rdbuf();
  result.errors = text.str();
  return result;
}

}  // namespace

ProgramResult runProgram(const std::string& program, const std::string& folder, const std::string& script,
                         const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                         int timeLimitSeconds) {
  std::ofstream(folder + "/script.txt") << script;
  std::string errorsFile = folder + "/stderr.txt";
  std::vector<std::string> env = runEnvironment(folder, environment);
  std::vector<char*> envp = pointers(env);
  std::vector<std::string> args{program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = pointers(args);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // A failed spawn returns a default result without waiting.
  if (spawned != 0) return ProgramResult{};
  return waitForRun(pid, errorsFile, timeLimitSeconds);
}

ProgramResult runProgramHeld(const std::string& program, const std::string& folder, const std::string& script,
                             const std::vector<std::string>& environment, const std::function<void(int)>& beforeItRuns,
                             int timeLimitSeconds) {
  std::ofstream(folder + "/script.txt") << script;
  std::string errorsFile = folder + "/stderr.txt";
  std::vector<std::string> env = runEnvironment(folder, environment);
  std::vector<char*> envp = pointers(env);
  std::vector<std::string> args{program};
  std::vector<char*> argv = pointers(args);
  // O_CLOEXEC on this and on the gate: the child's dup2 makes a copy on stderr without the flag,
  // so stderr is the only one of them the program keeps across execve.
  const int errors = open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int gate[2];
  if (errors < 0 || pipe2(gate, O_CLOEXEC) != 0) return ProgramResult{};
  const pid_t pid = fork();
  if (pid == 0) {
    // Only calls that are safe after a fork: the test may have threads.
    char go = 0;
    close(gate[1]);
    // Blocks until the parent writes its byte; if the parent closes the pipe unwritten, read
    // returns 0 and the child exits 127 without running the program.
    if (read(gate[0], &go, 1) != 1 || dup2(errors, STDERR_FILENO) < 0) _exit(127);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(errors);
  close(gate[0]);
  if (pid > 0) {
    beforeItRuns(pid);
    // If the go byte cannot be written, the child is killed rather than left waiting.
    if (write(gate[1], "g", 1) != 1) kill(pid, SIGKILL);
  }
  close(gate[1]);
  // fork failed; errors and both gate ends are already closed above.
  if (pid < 0) return ProgramResult{};
  return waitForRun(pid, errorsFile, timeLimitSeconds);
}

// SIGTERM only asks the program to end; a program that goes on is killed by waitForRun's deadline.
void askToEnd(int processId) { kill(processId, SIGTERM); }

}  // namespace test

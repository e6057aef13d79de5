// The real program on the real game.dat: a game's score is kept at every orderly end of the run from the
// moment the game ends. Headless, each game is played to its end with its menu tour's presses and closed
// while it shows its end, before its name entry opens: the score is in its table. SIGTERM, SIGINT and SIGHUP
// during the name entry end the run in order, the typed name kept. In a window under Xvfb, the X server
// ended during the name entry keeps the typed name too, says the display was lost, and fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/host/instance.h"
#include "platform/host/paths.h"
#include "program/MenuTour.h"
#include "program/Saved.h"
#include "program/ScriptText.h"
#include "program/Start.h"
#include "shell/ExitStatus.h"
#include "support/GameRows.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = GH_PROGRAM;

using Script = script::Text;

// The game started as its path tests start it, from its icon straight to "start", and played with its tour's
// presses; `start` is set to the ms of "start", the press that starts play.
Script played(const tour::Game& g, int& start) {
  Script s(start::toTheGame(g.arrows, g.chosenAt));
  start = g.chosenAt + 4000;
  s.key(start, "Enter");
  if (g.setupPage) s.key(start += 300, "Enter");
  for (const tour::Hold& h : tour::holds(g.play)) s.key(start + h.at, h.key, h.ms);
  return s;
}

std::pair<std::string, int32_t> firstRow(const test::TempFolder& folder, const char16_t* table) {
  return saved::firstRow(saved::firstRecord(folder.file("glimmerhut/registry.db"), table));
}

// The table a game's first score goes into: tables are numbered from 1, or from 0 where a game has a choice
// of them.
std::u16string firstTable(const tour::Game& g) { return std::u16string(g.key) + u"hs" + (g.tables > 0 ? u"0" : u"1"); }

// The game played and closed `closeAt` ms after "start": the first row of its table then. With `letter`, a
// letter comes just before the close: the name entry would type it, the end shown before it drops it.
std::pair<std::string, int32_t> closedAt(const tour::Game& g, int closeAt, bool letter = true) {
  test::TempFolder folder;
  fs::copy_file(GH_GAME_DAT, folder.file("game.dat"));
  int start = 0;
  Script s = played(g, start);
  if (letter) s.key(start + closeAt - 300, "Q");
  s.close(start + closeAt);
  const test::ProgramResult result = test::runProgram(kProgram, folder.path(), s.text());
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  return firstRow(folder, firstTable(g).c_str());
}

// Every game of the main menu, with its tour's play and the times its tour row gives.
TEST(ScoreKeptPathTest, ACloseWhileAGameShowsItsEndKeepsItsScore) {
  std::vector<std::u16string> keys;
  for (const tour::Game& g : tour::games()) keys.emplace_back(g.key);
  EXPECT_TRUE(test::namesEveryGame(keys, "games() of tests/program/MenuTour.cpp"));
  for (const tour::Game& g : tour::games()) {
    for (const int closeAt : g.endShownMs) {
      SCOPED_TRACE(std::string(g.name) + " closed " + std::to_string(closeAt) + " ms after \"start\"");
      const auto [name, score] = closedAt(g, closeAt);
      EXPECT_EQ(name, "player");
      EXPECT_GT(score, 0);
    }
    // A game that shows no end is closed in its name entry, with no name typed.
    if (g.endShownMs.empty()) {
      SCOPED_TRACE(std::string(g.name) + " closed in its name entry");
      const auto [name, score] = closedAt(g, g.playMs, false);
      EXPECT_EQ(name, "player");
      EXPECT_GT(score, 0);
    }
  }
}

// Where the last life's loss plays for a while before the end shows, the score is kept from its start.
TEST(ScoreKeptPathTest, ACloseWhileTheLastLifeIsLostKeepsItsScore) {
  for (const tour::Game& g : tour::games()) {
    if (g.lastLifeLostMs == 0) continue;
    SCOPED_TRACE(g.name);
    const auto [name, score] = closedAt(g, g.lastLifeLostMs);
    EXPECT_EQ(name, "player");
    EXPECT_GT(score, 0);
  }
}

// "JO" typed into the river game's name entry, then `marker.png` captured. A day later on the program's
// clock "Z" is typed: a run that ends before that has not run on.
std::string nameTypedThenWaiting() {
  Script s = start::toTheRiverGamesEnd();
  int t = start::kRiverNameEntryShows;
  s.type(t, "JO");
  s.capture(t + 300, "marker.png");
  s.key(t + 24 * 3600 * 1000, "Z");
  return s.text();
}

// The program's process id, from its claim on the window in its data folder, once the marker is captured.
int runningProgram(const test::TempFolder& folder) {
  for (int i = 0; i < 30000 && !fs::exists(folder.file("marker.png")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  platform::setProgramFile(folder.file("glimmerhut"));
  const int pid = platform::findPublishedWindow(u"GameEngine", u"GlimmerHut");
  platform::setProgramFile("");
  return fs::exists(folder.file("marker.png")) ? pid : 0;
}

// A terminal closed (SIGHUP), Ctrl+C (SIGINT) or the desktop's terminate (SIGTERM) while the name is typed:
// the program ends in order, as a close does, with the letters typed so far.
TEST(ScoreKeptPathTest, ASignalToEndDuringTheNameEntryKeepsTheTypedName) {
  // Started from a terminal, whose hang-up the program is not told to ignore.
  struct sigaction before {};
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigaction(SIGHUP, &byDefault, &before);
  for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    test::TempFolder folder;
    fs::copy_file(GH_GAME_DAT, folder.file("game.dat"));
    test::ProgramResult result;
    std::thread running(
        [&] { result = test::runProgram(kProgram, folder.path(), nameTypedThenWaiting(), {}, {}, 600); });
    const int pid = runningProgram(folder);
    EXPECT_GT(pid, 0);
    if (pid > 0) kill(pid, signal);
    running.join();
    EXPECT_EQ(result.exitCode, shell::kEndedByPlayer) << result.errors;
    const auto [name, score] = firstRow(folder, u"canyonhs1");
    EXPECT_EQ(name, "jo");
    EXPECT_GT(score, 0);
  }
  sigaction(SIGHUP, &before, nullptr);
}

// Xvfb on a display number it finds free, or 0 without Xvfb; `display` is its ":N".
pid_t startXvfb(std::string& display) {
  std::string xvfb;
  for (const char* folder : {"/usr/bin/", "/usr/local/bin/"}) {
    if (fs::exists(std::string(folder) + "Xvfb")) xvfb = std::string(folder) + "Xvfb";
  }
  if (xvfb.empty()) return 0;
  int told[2];
  if (pipe(told) != 0) return 0;
  const std::string fd = std::to_string(told[1]);
  std::vector<std::string> args = {xvfb, "-displayfd", fd, "-screen", "0", "640x480x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, told[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(told[1]);
  std::string number;
  char c = 0;
  while (spawned == 0 && read(told[0], &c, 1) == 1 && c != '\n') number += c;
  close(told[0]);
  if (spawned != 0) return 0;
  if (number.empty()) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return 0;
  }
  display = ":" + number;
  return pid;
}

// The X server ends while the name is typed (a desktop session that died): what a close keeps is kept, the
// loss is said, and the run fails.
TEST(ScoreKeptPathTest, AnXServerEndingDuringTheNameEntryKeepsTheTypedName) {
  if (!fs::exists("/usr/bin/Xvfb") && !fs::exists("/usr/local/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  std::string display;
  const pid_t xvfb = startXvfb(display);
  ASSERT_GT(xvfb, 0) << "Xvfb did not start";
  test::TempFolder folder;
  fs::copy_file(GH_GAME_DAT, folder.file("game.dat"));
  test::ProgramResult result;
  std::thread running([&] {
    result = test::runProgram(kProgram, folder.path(), nameTypedThenWaiting(), {},
                              {"GLIMMERHUT_HEADLESS=0", "DISPLAY=" + display, "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11",
                               "GLIMMERHUT_AUDIO=null",
                               // Under the sanitizers: what SDL's libraries hold until the end is no leak.
                               std::string("LSAN_OPTIONS=suppressions=") + GH_WINDOW_LSAN + ":print_suppressions=0"},
                              600);
  });
  EXPECT_GT(runningProgram(folder), 0);
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  running.join();
  EXPECT_EQ(result.exitCode, shell::kFailed) << result.errors;
  EXPECT_NE(result.errors.find("GlimmerHut: the display " + display + " was lost"), std::string::npos) << result.errors;
  const auto [name, score] = firstRow(folder, u"canyonhs1");
  EXPECT_EQ(name, "jo");
  EXPECT_GT(score, 0);
}

}  // namespace

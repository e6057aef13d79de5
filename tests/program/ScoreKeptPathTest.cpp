// The real program on the real game.dat: a game's score is kept at every orderly end of the run from the
// moment the game ends. Headless, each game is played to its end and closed while it shows its end, before
// its name entry opens: the score is in its table. SIGTERM, SIGINT and SIGHUP during the name entry end the
// run in order, the typed name kept. In a window under Xvfb, the X server ended during the name entry keeps
// the typed name too, says the display was lost, and fails.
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
#include "program/Saved.h"
#include "program/ScriptText.h"
#include "program/Start.h"
#include "shell/ExitStatus.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = GH_PROGRAM;

using Script = script::Text;

// A key held now and then in play: down at `from` ms after "start", for `hold` ms, again every `every` ms
// (0: once) while before `to`.
struct Press {
  const char* key;
  int from, hold, every = 0, to = 0;
};

struct Game {
  const char* name;
  const char16_t* table;  // its store
  std::vector<const char*> arrows;
  int chosenAt;    // ms at which its icon is chosen; "start" 4 s later
  bool setupPage;  // "start" opens a set-up page whose first entry starts
  std::vector<Press> play;
  int closeAt;     // ms after "start": the game shows its end, its name entry not yet open
  int lostAt = 0;  // ms after "start": its last life is being lost, its end not yet shown (0: none such)
};

// The tanks game's ten seconds of driving, again and again: a turn held half a second, then two shots.
std::vector<Press> drive() {
  std::vector<Press> presses;
  const char* turns[] = {"Up", "Up", "Left", "Up", "Right", "Right", "Up", "Left", "Down", "Up"};
  for (int i = 0; i < 10; ++i) {
    const int from = 2500 + 1000 * i;
    presses.push_back({turns[i], from, 500, 10000, 86000});
    presses.push_back({"Enter", from + 550, 50, 10000, 86000});
    presses.push_back({"Enter", from + 800, 50, 10000, 86000});
  }
  return presses;
}

// Each game played from "start" until its last life is lost with some points; where its end shows then, and
// for how long, is in the comment.
const std::vector<Game>& games() {
  static const std::vector<Game> all = {
      // Game over from 46.6 s for 1.5 s.
      {"bounce", u"bouncehs1", {}, 20100, false, {{"Up", 3000, 100, 1000, 45000}}, 47300},
      // The last plane crashes at 19.95 s; the game-over picture from 20.35 s for 2 s.
      {"canyon",
       u"canyonhs1",
       {"Right"},
       20400,
       false,
       {{"Right", 1900, 450},
        {"Down", 2400, 50},
        {"Left", 4600, 450},
        {"Up", 5100, 50},
        {"Enter", 5100, 40, 500, 11600},
        {"Left", 11600, 10000}},
       21300,
       20200},
      // The last ship lost at 183.5 s; game over from 184.1 s for 2 s.
      {"swarm", u"swarmhs1", {"Right", "Right"}, 20800, false, {{"Up", 2600, 209400}}, 185000},
      // The hero's last life lost at 54.2 s; game over from 55.2 s for 2 s.
      {"burrow",
       u"burrowhs1",
       {"Down"},
       21000,
       false,
       {{"Right", 2000, 1800}, {"Up", 3900, 1800}, {"Left", 6500, 3600}},
       56100,
       54700},
      // The last life lost at 82 s: play runs out under "game over" until 87 s, then the last battle's result
      // waits for fire; closed in both, the second time 20 s into the result.
      {"tanks, game over", u"tankshs1", {"Down", "Right"}, 20500, false, drive(), 84500},
      {"tanks, result", u"tankshs1", {"Down", "Right"}, 20500, false, drive(), 107000},
      // Game over from 154.9 s for 4 s.
      {"climber",
       u"climberhs1",
       {"Down", "Right", "Right"},
       21000,
       false,
       {{"Right", 2600, 1200},
        {"Enter", 3900, 50},
        {"Right", 7100, 3000},
        {"Left", 10200, 600},
        {"Up", 10900, 2000},
        {"Left", 13000, 3200},
        {"Up", 16300, 2000},
        {"Right", 18400, 1600},
        {"Left", 20100, 2200}},
       156800},
      // Caught for the last time at 109.8 s; game over from 110.6 s for 2.4 s.
      {"gobbler",
       u"gobblerhs0",
       {"Right", "Right", "Right"},
       21100,
       true,
       {{"Left", 50, 400, 8000, 240000},
        {"Up", 2050, 400, 8000, 240000},
        {"Right", 4050, 400, 8000, 240000},
        {"Down", 6050, 400, 8000, 240000}},
       111700,
       110300},
      // Star, hash, star, 2, 0 at 24.8 s: the last level; game over from 53.5 s for 1.7 s.
      {"rocks",
       u"rockshs1",
       {"Right", "Right", "Right", "Down"},
       22000,
       false,
       {{"Up", 300, 600},
        {"Enter", 1000, 23600},
        {"Left", 1050, 120, 500, 24600},
        {"App2", 24800, 100},
        {"App3", 25000, 100},
        {"App2", 25200, 100},
        {"2", 25400, 100},
        {"0", 25600, 100}},
       54300},
  };
  return all;
}

// The game started and played; `start` is set to the ms of "start".
Script played(const Game& g, int& start) {
  Script s(start::toTheGame(g.arrows, g.chosenAt));
  start = g.chosenAt + 4000;
  s.key(start, "Enter");
  if (g.setupPage) s.key(start += 300, "Enter");
  for (const Press& p : g.play) {
    for (int at = p.from; at == p.from || (p.every > 0 && at < p.to); at += p.every) {
      s.key(start + at, p.key, p.hold);
      if (p.every == 0) break;
    }
  }
  return s;
}

std::pair<std::string, int32_t> firstRow(const test::TempFolder& folder, const char16_t* table) {
  return saved::firstRow(saved::firstRecord(folder.file("glimmerhut/registry.db"), table));
}

// The game played and closed `closeAt` ms after "start": the first row of its table then.
std::pair<std::string, int32_t> closedAt(const Game& g, int closeAt) {
  test::TempFolder folder;
  fs::copy_file(GH_GAME_DAT, folder.file("game.dat"));
  int start = 0;
  Script s = played(g, start);
  // A letter just before the close: the name entry would type it, the end shown before it drops it.
  s.key(start + closeAt - 300, "Q");
  s.close(start + closeAt);
  const test::ProgramResult result = test::runProgram(kProgram, folder.path(), s.text());
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  return firstRow(folder, g.table);
}

TEST(ScoreKeptPathTest, ACloseWhileAGameShowsItsEndKeepsItsScore) {
  for (const Game& g : games()) {
    SCOPED_TRACE(g.name);
    const auto [name, score] = closedAt(g, g.closeAt);
    EXPECT_EQ(name, "player");
    EXPECT_GT(score, 0);
  }
}

// Where the last life's loss plays for a while before the end shows, the score is kept from its start.
TEST(ScoreKeptPathTest, ACloseWhileTheLastLifeIsLostKeepsItsScore) {
  for (const Game& g : games()) {
    if (g.lostAt == 0) continue;
    SCOPED_TRACE(g.name);
    const auto [name, score] = closedAt(g, g.lostAt);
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

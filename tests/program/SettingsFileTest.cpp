// The real program with its settings file at the edges: a data home past what SQLite takes or past what the
// system takes, a link beside the settings file, a full disk, the settings folder removed in play. What the
// start saves is kept, or the true reason why not is named once, and nothing saved before is lost or written
// through a link.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "program/Saved.h"
#include "program/ScriptText.h"
#include "program/Start.h"
#include "support/PrivateMount.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = GH_PROGRAM;

// The sound level the start's sound question saves when Enter answers it, and one saved before.
const std::string kAnswered(4, '\0');
const std::string kSavedBefore("\0\0\0\1", 4);

// Both questions answered with Enter (the sound question's answer saves every game's sound levels), the main
// menu shown, and the end.
std::string startScript() {
  script::Text s;
  s.key(1700, "Enter", 20);
  s.key(2300, "Enter", 20);
  s.capture(6000, "main.png");
  s.close(6100);
  return s.text();
}

std::string registryIn(const std::string& home) { return home + "/glimmerhut/registry.db"; }

struct Expected {
  std::vector<std::string> said;      // each once; "{}" stands for the data home
  std::optional<std::string> stored;  // the bouncing game's sound level after the run; none: no settings file
  std::string notSaid = "";           // what the run must not say
};

// What the end says of the saves it could not make, where the cause was said before.
const std::string kNotSaved = "GlimmerHut: the settings file could not be written; not saved: op_bouncesfx_level";

// Runs the start with the data home and checks what it said and what the settings file then holds.
void checkStart(const std::string& home, const Expected& expected) {
  test::TempFolder folder;
  fs::copy_file(GH_GAME_DAT, folder.file("game.dat"));
  const test::ProgramResult run =
      test::runProgram(kProgram, folder.path(), startScript(), {}, {"XDG_DATA_HOME=" + home});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(fs::is_regular_file(folder.file("main.png")));
  for (std::string said : expected.said) {
    for (size_t at; (at = said.find("{}")) != std::string::npos;) said.replace(at, 2, home);
    EXPECT_NE(run.errors.find(said), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find(said), run.errors.rfind(said)) << run.errors;
  }
  if (!expected.notSaid.empty()) {
    EXPECT_EQ(run.errors.find(expected.notSaid), std::string::npos) << run.errors;
  }
  if (expected.said.empty()) {
    EXPECT_EQ(run.errors.find("settings"), std::string::npos) << run.errors;
  }
  if (!expected.stored) return;
  ASSERT_TRUE(fs::is_regular_file(registryIn(home)));
  EXPECT_EQ(saved::firstRecord(registryIn(home), u"op_bouncesfx_level"), *expected.stored);
}

}  // namespace

// A data home of 600 characters keeps the settings; one past what the system takes names the limit once. A link
// as the write-ahead log is named as one, once, the settings file is read alone, and the file the link names is
// never written.
TEST(SettingsFileTest, ALongDataHomeKeepsTheSettingsAndALinkBesideThemIsNamed) {
  test::TempFolder parent;
  const std::string target = parent.file("target");
  struct Case {
    const char* what;
    std::function<std::string()> home;
    Expected expected;
  };
  const Case cases[] = {
      {"a data home of 600 characters", [&] { return test::deepFolder(parent.file("long"), 600); }, {{}, kAnswered}},
      {"a link as the write-ahead log",
       [&] {
         const std::string home = parent.file("linked");
         saved::writeFirstRecord(registryIn(home), u"op_bouncesfx_level", kSavedBefore);
         std::ofstream(target) << "precious";
         fs::create_symlink(target, registryIn(home) + "-wal");
         return home;
       },
       {{"GlimmerHut: the settings file's write-ahead log {}/glimmerhut/registry.db-wal is a link; the settings are "
         "read without it and changes will not be saved\n",
         "registry.db-wal is a link", kNotSaved},
        kSavedBefore}},
      {"a data home past what the system takes",
       [&] { return test::deepFolder(parent.file("past"), 4090); },
       {{"GlimmerHut: the settings cannot be kept in {}/glimmerhut/registry.db: its path is longer than the 4095 "
         "bytes this system takes\n",
         "longer than", kNotSaved},
        std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    checkStart(c.home(), c.expected);
  }
  std::ifstream kept(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "precious");
}

// A data home on a full disk, full before the start or with room only for what the start maps (SQLite's 32 KiB
// index) and not for a write: the disk is named as full, and the sound level saved before is kept.
TEST(SettingsFileTest, AFullDiskIsNamedAsFullAndTheSavesBeforeAreKept) {
  const std::string atTheEnd =
      "GlimmerHut: the settings file could not be written: {}/glimmerhut/registry.db: the disk is full; not saved: "
      "op_bouncesfx_level";
  // Said once, at the start or at the end.
  const std::string full = "the disk is full";
  struct Case {
    const char* what;
    size_t room;
    Expected expected;
  };
  const Case cases[] = {
      {"full before the start",
       0,
       {{"GlimmerHut: the settings file {}/glimmerhut/registry.db cannot be written: the disk is full; changes will "
         "not be saved\n",
         full, kNotSaved},
        kSavedBefore}},
      {"filled by the start's first write", 36 * 1024, {{atTheEnd, full}, kSavedBefore, "changes will not be saved"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder home;
    test::PrivateMount disk(home.path(), 1 << 20);
    if (!disk.ready()) GTEST_SKIP() << "no small disk can be mounted here: " << disk.why();
    saved::writeFirstRecord(registryIn(home.path()), u"op_bouncesfx_level", kSavedBefore);
    disk.fill(c.room);
    checkStart(home.path(), c.expected);
  }
}

// The settings folder removed in play: the river game's end stores its score in a settings file made again at
// the path, where the next start finds it, and says nothing of trouble. The folder goes while the program is
// held in a capture whose file is a FIFO of a page, full, which the test reads only once the folder is gone.
TEST(SettingsFileTest, ASettingsFolderRemovedInPlayKeepsTheScoreAtThePath) {
  test::TempFolder folder;
  fs::copy_file(GH_GAME_DAT, folder.file("game.dat"));
  const std::string held = folder.file("held.png");
  ASSERT_EQ(mkfifo(held.c_str(), 0600), 0);
  const int reader = open(held.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const int room = fcntl(reader, F_SETPIPE_SZ, 4096);
  ASSERT_GT(room, 0);
  script::Text s = start::toTheRiverGamesEnd();
  s.capture(30000, "held.png");
  int t = start::kRiverNameEntryShows;
  s.type(t, "RM");
  s.key(t += 300, "F1");  // accepted
  s.close(t + 600);

  test::ProgramResult run;
  std::atomic<bool> ended{false};
  std::thread running([&] {
    run = test::runProgram(kProgram, folder.path(), s.text(), {}, {}, 120);
    ended = true;
  });
  // A picture larger than the FIFO holds the program in its capture once the FIFO is full.
  int queued = 0;
  while (!ended && (ioctl(reader, FIONREAD, &queued) != 0 || queued < room))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const bool wasHeld = !ended;
  // The message store's watcher, which runs beside the loop, makes its folders again as they go.
  std::error_code failed;
  for (int tries = 0; tries < 100 && (fs::remove_all(folder.file("glimmerhut"), failed), failed); ++tries) {
  }
  const bool removed = !fs::exists(registryIn(folder.path()));
  fcntl(reader, F_SETFL, 0);
  char buffer[4096];
  while (wasHeld && read(reader, buffer, sizeof buffer) > 0) {
  }
  close(reader);
  running.join();
  ASSERT_TRUE(wasHeld) << run.errors;
  EXPECT_TRUE(removed) << failed.message();
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors.find("settings"), std::string::npos) << run.errors;
  ASSERT_TRUE(fs::is_regular_file(registryIn(folder.path())));
  const auto [name, score] = saved::firstRow(saved::firstRecord(registryIn(folder.path()), u"canyonhs1"));
  EXPECT_EQ(name, "rm");
  EXPECT_GT(score, 0);
}

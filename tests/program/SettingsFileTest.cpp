// The real program with its settings file at the edges: a data home past what SQLite takes, a link beside the
// settings file, a full disk. What the start saves is kept, or the true reason why not is named once, and
// nothing saved before is lost or written through a link.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "program/Saved.h"
#include "program/ScriptText.h"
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
  std::vector<std::string> said;  // each once; "{}" stands for the data home
  std::string stored;             // the bouncing game's sound level after the run
  std::string notSaid = "";       // what the run must not say
};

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
  ASSERT_TRUE(fs::is_regular_file(registryIn(home)));
  EXPECT_EQ(saved::firstRecord(registryIn(home), u"op_bouncesfx_level"), expected.stored);
}

}  // namespace

// A data home of 600 characters keeps the settings. A link as the write-ahead log is named as one, the settings
// file is read alone, and the file the link names is never written.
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
         "GlimmerHut: the settings file could not be written: {}/glimmerhut/registry.db-wal is a link; not saved: "
         "op_bouncesfx_level"},
        kSavedBefore}},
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
         atTheEnd},
        kSavedBefore}},
      {"filled by the start's first write", 36 * 1024, {{atTheEnd}, kSavedBefore, "changes will not be saved"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder home;
    test::PrivateMount disk(home.path(), 1 << 20);
    if (!disk.ready()) GTEST_SKIP() << "no small disk can be mounted here: that needs root";
    saved::writeFirstRecord(registryIn(home.path()), u"op_bouncesfx_level", kSavedBefore);
    disk.fill(c.room);
    checkStart(home.path(), c.expected);
  }
}

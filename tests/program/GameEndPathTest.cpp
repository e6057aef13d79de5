// The real program on the real game.dat, headless: the end of a game as a player meets it. The river game is
// played to its end by flying into the bank; the fire key held on across the end types nothing into the
// high-score name, and a window closed while the name entry shows keeps the score. A level number typed in
// the main menu is no game's: the brick game started after it starts at its first round.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "program/Saved.h"
#include "program/ScriptText.h"
#include "program/Start.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = GH_PROGRAM;

using Script = script::Text;

std::pair<std::string, int32_t> run(const test::TempFolder& folder, const Script& script) {
  if (!fs::exists(folder.file("game.dat"))) fs::copy_file(GH_GAME_DAT, folder.file("game.dat"));
  const test::ProgramResult result = test::runProgram(kProgram, folder.path(), script.text());
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  // The name and score of the first row of the river game's stored table.
  return saved::firstRow(saved::firstRecord(folder.file("glimmerhut/registry.db"), u"canyonhs1"));
}

}  // namespace

// Fire held from before the last plane is lost until the name entry has long shown, repeating as a held key
// does: the name takes only the letters typed after it.
TEST(GameEndPathTest, FireHeldAcrossTheEndTypesNothingIntoTheName) {
  test::TempFolder folder;
  Script s = start::toTheRiverGamesEnd();
  s.line(40000, "key down Enter");
  for (int t = 40050; t < 50000; t += 50) s.line(t, "key repeat Enter");
  s.line(50000, "key up Enter");
  int t = 50000;
  s.type(t, "TUR");
  s.key(t += 300, "F1");  // accepted
  s.line(t + 600, "close");
  const auto [name, score] = run(folder, s);
  EXPECT_EQ(name, "tur");
  EXPECT_GT(score, 0);
}

// The window closed while the name is typed: the score is kept under the letters typed so far.
TEST(GameEndPathTest, AWindowClosedDuringTheNameEntryKeepsTheScore) {
  test::TempFolder folder;
  Script s = start::toTheRiverGamesEnd();
  int t = start::kRiverNameEntryShows;
  s.type(t, "JO");
  s.line(t + 300, "close");
  const auto [name, score] = run(folder, s);
  EXPECT_EQ(name, "jo");
  EXPECT_GT(score, 0);
}

// Star, hash, star, 0, 5 (App2, App3, App2 on the Pocket PC) in the main menu, then the brick game started
// and played a while: it plays round 1, and stores no later round as reached.
TEST(GameEndPathTest, ALevelNumberTypedInTheMainMenuDoesNotMoveTheNextGamesStart) {
  test::TempFolder folder;
  Script s(start::toTheGame({}, 21500));
  int t = 20000;
  for (const char* key : {"App2", "App3", "App2", "0", "5"}) s.key(t += 200, key);
  s.key(25400, "Enter");  // "start"
  s.key(27500, "Up");     // the balls are launched
  s.line(30000, "close");
  fs::copy_file(GH_GAME_DAT, folder.file("game.dat"));
  const test::ProgramResult result = test::runProgram(kProgram, folder.path(), s.text());
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(saved::firstRecord(folder.file("glimmerhut/registry.db"), u"op_bounceopenlevel"), "");
}

// The real program on the real game.dat, headless: a key or the stylus held as a page of the menus opens does
// nothing there until it is let go. Enter held on the name entry's "ok", repeating as a desktop's key does, or
// the stylus held there and moved by a pixel now and then, keeps the name and leaves the table showing: no
// repeat or drag closes it, chooses "start" or flips an option of the start page below. A direction held
// through a page into play acts there at once, without a repeat.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/seam/capture.h"
#include "program/Frames.h"
#include "program/MenuTour.h"
#include "program/Saved.h"
#include "program/ScriptText.h"
#include "program/Start.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = GH_PROGRAM;
constexpr int kWidth = 240;
constexpr int kHeight = 320;
// The keyboard's "ok" cell at 240 x 320, and the way to it from "a": up to the last row, right four times.
constexpr int kOkX = 158;
constexpr int kOkY = 177;
constexpr int kHeldMs = 3000;
constexpr int kFirstRepeatMs = 500;
constexpr int kRepeatMs = 33;

using Script = script::Text;

// The river game played into its bank; its name entry shows by 48 s.
Script toTheRiverGamesEnd(int& entryShows) {
  entryShows = start::kRiverNameEntryShows;
  return start::toTheRiverGamesEnd();
}

// Space rocks: level 1 fired at while turning, then the hidden select of the last level, where every ship is
// lost; its name entry shows by 111 s.
Script toTheRocksGamesEnd(int& entryShows) {
  Script s(start::toTheGame({"Right", "Right", "Right", "Down"}, 22000));
  s.key(25400, "Enter", 100);
  s.key(26700, "Up", 600);
  s.line(27400, "key down Enter");
  for (int t = 27000; t < 51000; t += 500) s.key(t + 50, "Left", 120);
  s.line(51000, "key up Enter");
  int t = 51000;
  for (const char* key : {"App2", "App3", "App2", "2", "0"}) s.key(t += 200, key, 100);
  entryShows = 111000;
  return s;
}

enum class Hold { EnterOnOk, PenOnOk };

struct Case {
  const char* what;
  Script (*toTheEnd)(int&);
  const char16_t* table;   // its first high-score table
  const char16_t* option;  // an option of the start page the held input must not store; null: none
  Hold hold;
};

const Case kCases[] = {
    {"river game, Enter on ok", toTheRiverGamesEnd, u"canyonhs1", nullptr, Hold::EnterOnOk},
    {"space rocks, Enter on ok", toTheRocksGamesEnd, u"rockshs1", u"op_rocksB", Hold::EnterOnOk},
    {"space rocks, the stylus on ok", toTheRocksGamesEnd, u"rockshs1", u"op_rocksB", Hold::PenOnOk},
};

TEST(HeldInputPathTest, InputHeldOnTheNameEntrysOkLeavesTheTableShowing) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    test::TempFolder folder;
    fs::copy_file(GH_GAME_DAT, folder.file("game.dat"));
    int t = 0;
    Script s = c.toTheEnd(t);
    s.type(t, "GL");
    t += 300;
    if (c.hold == Hold::EnterOnOk) {
      s.key(t, "Up");
      for (int i = 0; i < 4; ++i) s.key(t += 300, "Right");
      s.line(t += 300, "key down Enter");
      for (int r = t + kFirstRepeatMs; r < t + kHeldMs; r += kRepeatMs) s.line(r, "key repeat Enter");
      s.line(t + kHeldMs, "key up Enter");
    } else {
      const std::string ok = " " + std::to_string(kOkY);
      s.line(t, "pen down " + std::to_string(kOkX) + ok);
      for (int d = 300, i = 1; d < kHeldMs; d += 300, ++i)
        s.line(t + d, "pen move " + std::to_string(kOkX + i % 2) + ok);
      s.line(t + kHeldMs, "pen up " + std::to_string(kOkX) + ok);
    }
    // The table as it opened, then while the input is held and after it is let go.
    const int after[] = {300, 900, 2000, 2900, 3500};
    for (int d : after) s.capture(t + d, "held" + std::to_string(d) + ".png");
    s.close(t + 4000);

    const test::ProgramResult run = test::runProgram(kProgram, folder.path(), s.text());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    platform::Picture opened;
    ASSERT_TRUE(platform::readPng(folder.file("held300.png"), opened));
    for (int d : after) {
      platform::Picture frame;
      ASSERT_TRUE(platform::readPng(folder.file("held" + std::to_string(d) + ".png"), frame)) << d;
      EXPECT_EQ(frames::differing(opened, frame, {0, 0, kWidth, kHeight}), 0) << d << " ms after the press";
    }
    const std::string registry = folder.file("glimmerhut/registry.db");
    EXPECT_EQ(saved::firstRow(saved::firstRecord(registry, c.table)).first, "gl");
    if (c.option != nullptr) {
      EXPECT_EQ(saved::firstRecord(registry, c.option), "");
    }
  }
}

// Enter that chose a game in the main menu, held on as a desktop repeats it, does nothing on the game's first
// page: each game shows the page it shows after a short press.
TEST(HeldInputPathTest, EnterHeldFromTheMainMenuDoesNothingOnAGamesFirstPage) {
  for (const tour::Game& g : tour::games()) {
    SCOPED_TRACE(g.name);
    const auto shown = [&](int held) {
      test::TempFolder folder;
      fs::copy_file(GH_GAME_DAT, folder.file("game.dat"));
      Script s(start::toTheGame(g.arrows, g.chosenAt, held));
      for (int r = g.chosenAt + kFirstRepeatMs; r < g.chosenAt + held; r += kRepeatMs) s.line(r, "key repeat Enter");
      s.capture(g.chosenAt + 5500, "page.png");
      const test::ProgramResult run = test::runProgram(kProgram, folder.path(), s.text());
      EXPECT_EQ(run.exitCode, 0) << run.errors;
      platform::Picture page;
      EXPECT_TRUE(platform::readPng(folder.file("page.png"), page));
      return page;
    };
    const platform::Picture pressed = shown(50), held = shown(5000);
    EXPECT_EQ(frames::differing(pressed, held, {0, 0, kWidth, kHeight}), 0);
  }
}

// Right held from the maze game's start page through its set-up page, never repeated (a desktop repeats no key
// held before another press, here Enter), turns the gobbler as play starts: play shows what it shows with Right
// pressed once play has started.
TEST(HeldInputPathTest, ADirectionHeldIntoPlayActsAtOnce) {
  const int start = 25100, setUp = start + 300;
  const auto played = [&](int rightDown) {
    test::TempFolder folder;
    fs::copy_file(GH_GAME_DAT, folder.file("game.dat"));
    Script s(start::toTheGame({"Right", "Right", "Right"}, start - 4000));
    s.line(rightDown, "key down Right");
    s.key(start, "Enter");
    s.key(setUp, "Enter");
    for (int i = 0; i < 4; ++i) s.capture(setUp + 1500 + 500 * i, "play" + std::to_string(i) + ".png");
    s.line(setUp + 4000, "key up Right");
    const test::ProgramResult run = test::runProgram(kProgram, folder.path(), s.text());
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    std::vector<platform::Picture> frames(4);
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(platform::readPng(folder.file("play" + std::to_string(i) + ".png"), frames[i]));
    return frames;
  };
  const std::vector<platform::Picture> heldIn = played(start - 400), pressedInPlay = played(setUp + 100);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(frames::differing(heldIn[i], pressedInPlay[i], {0, 0, kWidth, kHeight}), 0) << i;
  }
}

}  // namespace

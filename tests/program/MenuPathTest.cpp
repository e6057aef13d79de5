// The real program on the real game.dat, headless: the language question, the sound question, the main
// menu with an icon for each of the program's rows, moving the highlight, and "exit" ending the program with
// code 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/GameList.h"
#include "platform/seam/capture.h"
#include "program/Frames.h"
#include "program/Start.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = GH_PROGRAM;
constexpr int kWidth = 240;
constexpr int kHeight = 320;

using frames::at;
using frames::differing;
using frames::imageTable;
using frames::near;
using frames::Rect;
using frames::staged;

// Up and down rows of the questions' list box move the highlight; Enter confirms. The main menu starts
// on the first game; right moves it to the second, and the arrows of `toExit` on to "exit".
constexpr const char* kQuestions =
    "1300 capture lang.png\n"
    "1400 key down Down\n1420 key up Down\n"
    "1600 capture lang2.png\n"
    "1700 key down Enter\n1720 key up Enter\n"
    "1900 capture sound.png\n"
    "2000 key down Up\n2020 key up Up\n"
    "2200 capture sound2.png\n"
    "2300 key down Enter\n2320 key up Enter\n"
    "20000 capture main.png\n"
    "20100 key down Right\n20120 key up Right\n"
    "20800 capture moved.png\n";

// From the second cell of the top row to the exit's: along the top row, then down its column. Every cell
// passed must hold an entry, so that no arrow skips one.
std::vector<const char*> toExit(std::vector<start::Cell>& passed) {
  const start::Cell exit = start::cellOf(start::exitEntry());
  std::vector<const char*> arrows;
  start::Cell at{0, 1};
  while (at.column != exit.column) {
    const int step = at.column < exit.column ? 1 : -1;
    arrows.push_back(step > 0 ? "Right" : "Left");
    passed.push_back(at = {0, at.column + step});
  }
  while (at.row < exit.row) {
    arrows.push_back("Down");
    passed.push_back(at = {at.row + 1, at.column});
  }
  return arrows;
}

TEST(MenuPathTest, LanguageSoundMainMenuAndExit) {
  std::vector<start::Cell> passed = {{0, 0}, {0, 1}};
  std::string script = kQuestions;
  int t = 21000;
  for (const char* arrow : toExit(passed)) {
    script += std::to_string(t) + " key down " + arrow + "\n" + std::to_string(t + 20) + " key up " + arrow + "\n";
    t += 500;
  }
  script += std::to_string(t) + " capture onexit.png\n" + std::to_string(t + 500) + " key down Enter\n" +
            std::to_string(t + 520) + " key up Enter\n60000 capture never.png\n";
  for (const start::Cell& cell : passed) {
    ASSERT_NE(start::kGrid.cells[cell.row][cell.column], gamelib::MainMenu::kEmptyCell)
        << "the way to exit passes the empty cell " << cell.row << ", " << cell.column;
  }

  test::TempFolder folder;
  fs::copy_file(GH_GAME_DAT, folder.file("game.dat"));
  test::ProgramResult run = test::runProgram(kProgram, folder.path(), script);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  platform::Picture never;
  EXPECT_FALSE(platform::readPng(folder.file("never.png"), never));  // "exit" ended it before

  platform::Picture font, lang, lang2, sound, sound2, main, moved, onexit, back;
  ASSERT_TRUE(platform::readPng(staged("240x320/menu/font_0.png").string(), font));
  for (auto [name, picture] : {std::pair{"lang.png", &lang},
                               {"lang2.png", &lang2},
                               {"sound.png", &sound},
                               {"sound2.png", &sound2},
                               {"main.png", &main},
                               {"moved.png", &moved},
                               {"onexit.png", &onexit}}) {
    ASSERT_TRUE(platform::readPng(folder.file(name), *picture)) << name;
  }

  // The questions: a list box of rows one menu-font line and 4 pixels high, centred; the highlight bar
  // on the chosen row.
  const uint32_t bar = 0x7381A9;
  const int row = font.height + 4;
  auto barOn = [&](const platform::Picture& p, int rows, int i) {
    int top = (kHeight - rows * row) >> 1;
    return near(at(p, 45, top + i * row + row / 2), bar);
  };
  EXPECT_TRUE(barOn(lang, 3, 0));
  EXPECT_FALSE(barOn(lang, 3, 1));
  EXPECT_TRUE(barOn(lang2, 3, 1));
  EXPECT_TRUE(barOn(sound, 3, 2));   // "no" first
  EXPECT_TRUE(barOn(sound2, 3, 1));  // then "yes"

  // The main menu: an icon for each of the program's rows on its grid, each covering the background where it
  // sits.
  ASSERT_TRUE(platform::readPng(staged("graphics/240x320/menu/back.png").string(), back));
  ASSERT_EQ(back.width, kWidth);
  std::map<std::string, Rect> icons = imageTable(staged("graphics/240x320/menu/icons.txt"));
  ASSERT_EQ(icons.count("bnc.png"), 1u);
  const int iw = icons["bnc.png"].w, ih = icons["bnc.png"].h;
  const std::vector<Rect> cells = start::mainMenuIcons();
  ASSERT_EQ(cells.size(), glimmerhut::kMenuNames.size());
  for (size_t e = 0; e < cells.size(); ++e) EXPECT_GT(differing(main, back, cells[e]), iw * ih / 4) << "icon " << e;
  // An icon of the top two rows off the way, which keeps as it was.
  int away = -1;
  for (int r = 0; r < 2 && away < 0; ++r) {
    for (int c = 0; c < start::kGrid.columns && away < 0; ++c) {
      const bool onTheWay =
          std::any_of(passed.begin(), passed.end(), [&](start::Cell p) { return p.row == r && p.column == c; });
      if (!onTheWay) away = start::kGrid.cells[r][c];
    }
  }
  ASSERT_GE(away, 0);
  // Right moves the highlight from the first game to the second; the others stay as they were.
  const int second = start::kGrid.cells[0][1];
  EXPECT_GT(differing(main, moved, cells[0]), 0);
  EXPECT_GT(differing(main, moved, cells[second]), 0);
  EXPECT_EQ(differing(main, moved, cells[away]), 0);
  // The arrows reach "exit".
  EXPECT_GT(differing(moved, onexit, cells[start::exitEntry()]), 0);
  EXPECT_EQ(differing(moved, onexit, cells[away]), 0);
}

}  // namespace

// The path tests' way from the program's start to an icon of the main menu.
#include "program/Start.h"

#include <map>

#include "app/GameList.h"
#include "platform/seam/capture.h"

namespace start {

namespace {

std::string press(int t, const char* key, int hold) {
  return std::to_string(t) + " key down " + key + "\n" + std::to_string(t + hold) + " key up " + key + "\n";
}

}  // namespace

std::string toTheGame(const std::vector<const char*>& arrows, int chosenAt, int held) {
  // The main menu is up by 20 s; it takes a key at most every 200 ms.
  constexpr int kMenuUp = 20000, kGap = 250;
  std::string s = press(1700, "Enter", 20) + press(2300, "Enter", 20);
  int t = kMenuUp;
  for (const char* arrow : arrows) {
    s += press(t, arrow, 50);
    t += kGap;
  }
  return s + std::to_string(chosenAt - 100) + " capture main.png\n" + press(chosenAt, "Enter", held);
}

script::Text toTheRiverGamesEnd() {
  script::Text s(toTheGame({"Right"}, 20400));
  s.key(24400, "Enter");
  s.key(29000, "Left", 450);
  s.key(29500, "Up");
  for (int t = 29500; t < 36000; t += 500) s.key(t, "Enter", 40);
  s.key(36000, "Left", 10000);
  return s;
}

std::vector<frames::Rect> mainMenuIcons() {
  constexpr int kWidth = 240, kHeight = 320;
  std::map<std::string, frames::Rect> icons = frames::imageTable(frames::staged("graphics/240x320/menu/icons.txt"));
  platform::Picture hud1;
  platform::readPng(frames::staged("240x320/hud1/font_0.png").string(), hud1);
  // The main menu's layout: cells a first icon wide and two pixels less than its height apart, centred
  // across the screen, two title lines above the bottom.
  const int cs = icons["bnc.png"].w, rs = icons["bnc.png"].h - 2, iw = cs, ih = rs + 2;
  const int cx = kWidth / 2, cy = kHeight - (((kGrid.rows - 1) * rs) >> 1) - 2 * hud1.height;
  std::vector<frames::Rect> cells(glimmerhut::kMenuNames.size());
  for (int r = 0; r < kGrid.rows; ++r) {
    for (int c = 0; c < kGrid.columns; ++c) {
      const int entry = kGrid.cells[r][c];
      if (entry == gamelib::MainMenu::kEmptyCell) continue;
      const int x = cx - (((kGrid.columns - 1) * cs) >> 1) + c * cs, y = cy - ((kGrid.rows * rs) >> 1) + r * rs;
      cells[static_cast<size_t>(entry)] = {x - (iw >> 1), y - (ih >> 1), iw, ih};
    }
  }
  return cells;
}

int exitEntry() {
  for (size_t i = 0; i < glimmerhut::kMenuNames.size(); ++i) {
    if (glimmerhut::kMenuNames[i].kind == gamelib::MenuRowKind::Exit) return static_cast<int>(i);
  }
  return -1;
}

Cell cellOf(int entry) {
  for (int r = 0; r < kGrid.rows; ++r) {
    for (int c = 0; c < kGrid.columns; ++c) {
      if (kGrid.cells[r][c] == entry) return {r, c};
    }
  }
  return {-1, -1};
}

}  // namespace start

// The path tests' way from the program's start to an icon of the main menu.
#pragma once

#include <string>
#include <vector>

#include "gamelib/MainMenu.h"
#include "program/Frames.h"
#include "program/ScriptText.h"

namespace start {

// Script lines: the language and sound questions answered with Enter; from the brick game's icon, the
// first of the main menu, the given arrow keys from 20 s on, 250 ms apart; the menu captured as main.png;
// and Enter on the icon at `chosenAt` ms, at least 250 ms after the last arrow, held for `held` ms. What a
// game does later in a run depends on that time, so each path keeps its own.
std::string toTheGame(const std::vector<const char*>& arrows, int chosenAt, int held = 50);

// The river game from its icon: "start", some targets shot for a score, then into the left bank plane after
// plane from 36 s; the last plane is gone and the name entry shows by kRiverNameEntryShows.
script::Text toTheRiverGamesEnd();
inline constexpr int kRiverNameEntryShows = 48000;

// The main menu's grid as the built game.dat shows it: the one with the more-games entry.
inline constexpr const gamelib::MainMenu::Grid& kGrid = gamelib::MainMenu::kMoreGamesGrid;

// Where the main menu's icons sit at 240 x 320 once they have come in, by entry: one for each row of
// app/GameList.h, in its cell of kGrid.
std::vector<frames::Rect> mainMenuIcons();

// The entry of the program's end, and where its cell lies in kGrid.
int exitEntry();
struct Cell {
  int row, column;
};
Cell cellOf(int entry);

}  // namespace start

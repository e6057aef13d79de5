// A scripted walk through every page of one game's in-game menu, from the program's start to the main menu
// again, with a frame captured after each key: the start questions, the game's icon, its start page entry by
// entry, the sound levels round once, the help, the high-score table, the key set-up, its own pages and its
// level list, then in play the pause page with its pages, a pause by a tap on its pause sign, "mainmenu",
// a game played to its end with a name typed into its name entry, and "exit".
#pragma once

#include <string>
#include <vector>

namespace tour {

// A key held now and then while a game is played to its end: down at `from` ms after the game started,
// for `hold` ms, again every `every` ms (0: once) until `to`.
struct Press {
  const char* key;
  int from, hold, every, to;
};

// A key down once, at `at` ms after the game started, for `ms`.
struct Hold {
  const char* key;
  int at, ms;
};

// Each hold of a game's presses, in the order they are written.
std::vector<Hold> holds(const std::vector<Press>& play);

// Where a game's start page has its entries.
struct Places {
  int entries;                       // on the page
  int table, help, sfx, keys, exit;  // places of those entries
  int option = -1;                   // an option entry of its own that toggles (-1: none)
};
inline constexpr Places kStandardPlaces{.entries = 7, .table = 1, .help = 2, .sfx = 3, .keys = 5, .exit = 6};

// The name typed, a letter key each, where a game's score makes its table.
inline constexpr const char* kTypedName = "TUR";

struct Game {
  const char* name;                 // the frames' folder
  const char16_t* key;              // its game key
  std::vector<const char*> arrows;  // from the main menu's first icon to the game's, pressed from 20 s, 300 ms apart
  // ms on the program's clock at which its icon is chosen: at least 200 ms after the last arrow. What the game
  // does later (where its first things appear) depends on that time, so `play` is written for it.
  int chosenAt;
  Places places = kStandardPlaces;
  bool levels = false;            // a level list once a later level is open
  bool pagesKeepTheList = false;  // a closed help or table page leaves the list's highlight on its entry
  bool keysKeepTheList = true;    // the same after the key set-up (MenuStyle's two words)
  bool setupPage = false;         // "start" opens a set-up page (entries: start, two options, exit)
  int tables = 0;                 // "highscores" opens a choice of that many tables (0: the table at once)
  // A point on its pause sign in play. The tour starts a game it plays with no key, pauses it after 3 s,
  // continues it and taps here a second later: the game must still be in play 5 s after "start".
  int pauseX = 0, pauseY = 0;
  // Played from "start" to the end of a game with a score that makes the table (0 asks for no name): the tour
  // then types kTypedName, and fails unless the game's table holds it.
  std::vector<Press> play;
  int playMs = 0;  // ms from "start" until the name entry shows
  // Where the game ends at another time on the 480x640 device (scale 2): its play there, which must leave off
  // before the end so that no press of it reaches the name entry. Empty: `play` and `playMs` at both sizes.
  std::vector<Press> vgaPlay;
  int vgaPlayMs = 0;
  // After `play`, ms from "start" at which the game has ended but its name entry is not open yet: each time
  // its end shows (a game-over message, a result page), and one at which its last life's loss plays before
  // that (0: none such). A run closed there keeps the score (ScoreKeptPathTest, at 240x320). A game that goes
  // from play straight into its name entry has no end shown: that test closes it at `playMs` instead.
  std::vector<int> endShownMs;
  int lastLifeLostMs = 0;
};

// The games, in the main menu's order.
const std::vector<Game>& games();

struct Script {
  std::string text;                 // the input script
  std::vector<std::string> frames;  // the captures it makes, in order
};

// `scale` multiplies the pen's places, for a device whose screen is that many times 240x320.
Script script(const Game& game, int scale = 1);

// The level list needs a later level open: the highest level reached, as the game stores it, in the
// settings of the data folder a run of the program uses.
void openLevels(const std::string& dataFolder, const char16_t* gameKey, int highest);

}  // namespace tour

// The rows' games, and a hand-kept list of games held against them.
#include "support/GameRows.h"

#include <algorithm>

#include "app/GameList.h"

namespace test {

namespace {

// Each UTF-16 unit is cut to one char, so a key reads as written only while it is plain ASCII.
std::string ascii(const std::u16string& key) { return std::string(key.begin(), key.end()); }

}  // namespace

std::vector<std::u16string> gameKeys() {
  std::vector<std::u16string> keys;
  for (const gamelib::MenuNames& row : glimmerhut::kMenuNames)
    if (row.kind == gamelib::MenuRowKind::Game) keys.emplace_back(row.gameKey);
  return keys;
}

::testing::AssertionResult namesEveryGame(const std::vector<std::u16string>& listed, const std::string& list) {
  const std::vector<std::u16string> games = gameKeys();
  std::string faults;
  for (const std::u16string& game : games) {
    // First pass: each game of the rows must be somewhere in `listed`.
    if (std::find(listed.begin(), listed.end(), game) == listed.end())
      faults += "the game \"" + ascii(game) + "\" of the main menu's rows has no entry in " + list + "\n";
  }
  // Second pass, in list order: a key found earlier in `listed` is a repeat, so a key listed three
  // times gives two lines; a key that is no game gets only the no-game line, however often it
  // stands.
  for (auto key = listed.begin(); key != listed.end(); ++key) {
    if (std::find(games.begin(), games.end(), *key) == games.end()) {
      faults += "\"" + ascii(*key) + "\" in " + list + " is no game of the main menu's rows\n";
    } else if (std::find(listed.begin(), key, *key) != key) {
      faults += "the game \"" + ascii(*key) + "\" stands twice in " + list + "\n";
    }
  }
  if (faults.empty()) return ::testing::AssertionSuccess();
  // Drops the last line end, so the message ends on its last fault.
  faults.pop_back();
  return ::testing::AssertionFailure() << faults;
}

}  // namespace test

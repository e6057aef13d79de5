// The data checker's table of games: every game of the main menu has a row of its own there, which says what
// its data must hold.
#include <gtest/gtest.h>

#include "GameTable.h"
#include "support/GameRows.h"

TEST(GameTable, EveryGameOfTheMainMenuHasARowOfItsOwn) {
  std::vector<std::u16string> keys;
  for (const std::string& key : datakit::gamesWithRows()) keys.emplace_back(key.begin(), key.end());
  EXPECT_TRUE(test::namesEveryGame(keys, "kRowMakers of tools/datakit/GameTable.cpp"));
}

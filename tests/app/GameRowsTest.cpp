// The tests' check of a hand-kept list of games against the main menu's rows: each fault is named, and a
// list that names each game once passes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/GameList.h"
#include "support/GameRows.h"

namespace {

using testing::HasSubstr;

TEST(GameRows, AHandKeptListIsHeldAgainstTheRows) {
  const std::vector<std::u16string> games = test::gameKeys();
  // The helper's keys must match the menu's game count, and there must be two or more so the
  // reversed list differs from the original and the list without its last game is not empty.
  ASSERT_EQ(games.size(), static_cast<size_t>(gamelib::countGames(glimmerhut::kMenuList)));
  ASSERT_GE(games.size(), 2u);
  std::vector<std::u16string> lastMissing = games, extra = games, twice = games, reversed = games;
  lastMissing.pop_back();
  extra.push_back(u"nogame");
  twice.push_back(games[0]);
  std::reverse(reversed.begin(), reversed.end());
  // Each UTF-16 code unit becomes one char, giving the names the messages are searched for.
  const std::string last(games.back().begin(), games.back().end()), first(games[0].begin(), games[0].end());
  struct Case {
    const char* what;
    std::vector<std::u16string> listed;
    const char* fault;  // null: none
    std::string name;
  } cases[] = {
      {"every game", games, nullptr, ""},
      {"in another order", reversed, nullptr, ""},
      {"the last game missing", lastMissing, "of the main menu's rows has no entry in the list", last},
      {"a key of no game", extra, "in the list is no game of the main menu's rows", "nogame"},
      {"a game twice", twice, "stands twice in the list", first},
      {"none", {}, "has no entry in the list", first},
  };
  for (const Case& c : cases) {
    // A true result means the list names each game once; its message is streamed on a mismatch so
    // a failure shows the check's own words.
    const testing::AssertionResult result = test::namesEveryGame(c.listed, "the list");
    EXPECT_EQ(static_cast<bool>(result), c.fault == nullptr) << c.what << ": " << result.message();
    if (c.fault != nullptr) {
      EXPECT_THAT(result.message(), HasSubstr(c.fault)) << c.what;
      // A failing result must carry both its fault text and the game's name in quotes; for the
      // empty list only the first game's name is required.
      EXPECT_THAT(result.message(), HasSubstr("\"" + c.name + "\"")) << c.what;
    }
  }
}

}  // namespace

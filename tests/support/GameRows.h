// The games of the main menu's rows (app/GameList.h), for the tests that go through every game: such a test
// keeps its list of games by hand, with each game's own expectations, and holds it against the rows, so
// that a game added to the rows but missing from the list is named.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

// The games' keys, in the main menu's order.
std::vector<std::u16string> gameKeys();

// Whether a list of game keys kept by hand names each game of the rows once. If not, the message has a line
// for each fault: a game of the rows it lacks, a key that is no game of the rows, a game it names twice.
// `list` says where the list is kept, which is where a new game adds its entry.
::testing::AssertionResult namesEveryGame(const std::vector<std::u16string>& listed, const std::string& list);

// The keys of a typed test's rows, each row's `kKey`.
template <class... Rows>
std::vector<std::u16string> keysOf(::testing::Types<Rows...>) {
  return {Rows::kKey...};
}

}  // namespace test

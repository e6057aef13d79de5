// scripts/sound-play.sh plays each game of the main menu: its usage names the game, and its list of games
// has the game's icon and play keys.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameRows.h"

namespace {

std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

TEST(SoundPlayScript, PlaysEveryGameOfTheMainMenu) {
  std::ifstream in(GH_SOUND_PLAY_SCRIPT);
  ASSERT_TRUE(in) << GH_SOUND_PLAY_SCRIPT;
  std::stringstream text;
  text << in.rdbuf();
  const std::string script = text.str();

  // "  bounce) icon=... play=... begin=... ;;"
  std::vector<std::u16string> played;
  const std::regex game(R"(\n  ([a-z0-9_]+)\) icon=)");
  for (auto m = std::sregex_iterator(script.begin(), script.end(), game); m != std::sregex_iterator(); ++m)
    played.push_back(wide((*m)[1]));
  EXPECT_TRUE(test::namesEveryGame(played, "the games of scripts/sound-play.sh (icon and play keys)"));

  // "# GAME is bounce, canyon, ... or rocks.", perhaps over more lines.
  std::smatch usage;
  ASSERT_TRUE(std::regex_search(script, usage, std::regex(R"(# GAME is ([^.]*)\.)")));
  std::vector<std::u16string> named;
  const std::string names = usage[1].str();
  const std::regex name("[a-z0-9_]+");
  for (auto m = std::sregex_iterator(names.begin(), names.end(), name); m != std::sregex_iterator(); ++m)
    if (m->str() != "or") named.push_back(wide(m->str()));
  EXPECT_TRUE(test::namesEveryGame(named, "the usage of scripts/sound-play.sh (GAME is ...)"));
}

}  // namespace

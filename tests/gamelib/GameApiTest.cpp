// A game written as docs/game-api.md says, with the names of gamelib/GameApi.h alone: they compile as the
// page writes them, and a game whose init shows no page still finds its start page and starts from it.
#include <gtest/gtest.h>

#include <cstdint>

#include "gamelib/GameApi.h"
#include "gamelib/GameScreenFixture.h"

namespace {

using namespace gamelib::api;

// The smallest game the page describes: the standard entries, no words (the flow keeps its page itself),
// and an init that shows no page.
class TinyGame : public GameInterface, public StandardMenuItems {
 public:
  void init() override {
    MenuHooks hooks;
    hooks.start = [this](int32_t level) {
      GameLib::canvas->selectKeyMap(ScreenCanvas::kPlayKeyMap);
      startedAt = level;
      playing = true;
    };
    hooks.resume = [this] { playing = true; };
    flow = new MenuFlow(u"tiny", kStandardMenu, {.helpFolder = u"/txt/bnc/"}, hooks);
  }
  void update() override {
    if (!playing) flow->update();
  }
  void paint() override {
    if (!playing) flow->paint();
  }
  void leave() override { MenuFlow::leave(flow); }

  MenuFlowPtr flow;
  bool playing = false;
  int32_t startedAt = 0;
};

class GameApiTest : public gltest::GameScreenFixtureBase {};

TEST_F(GameApiTest, AGameOfTheApiNamesAloneFindsItsStartPageAndStartsFromIt) {
  const nuv::lang::DPtr<TinyGame> game = new TinyGame();
  game->init();
  stepScreen(*game);
  paintScreen(*game);
  ASSERT_FALSE(game->flow->menu().items.isNull());
  EXPECT_EQ(gltest::narrow((*game->flow->menu().items)[TinyGame::ITEM_START]), "Start");
  chooseOn(game->flow->menu(), *game, TinyGame::ITEM_START);
  EXPECT_EQ(game->startedAt, 1);
  game->leave();
  EXPECT_TRUE(game->flow.isNull());
}

}  // namespace

// The maze game's screen on the real data: loading, the pages of its menu and their entries, starting a game
// in each mode, pausing, the game step on every second update, the direction the keys and the stylus ask
// for, the hidden level number, the end of a game with its high-score name, and leaving and coming back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "gamelib/CustomControls.h"
#include "gamelib/GameMenu.h"
#include "gamelib/ScreenCanvas.h"
#include "gamelib/SoundManager.h"
#include "gamelib/TextTable.h"
#include "games/gobbler/GobblerGlobals.h"
#include "games/gobbler/GobblerScreenFixture.h"

namespace gobblertest {

namespace {

using gamelib::GameLib;
using gamelib::GameMenu;
using gamelib::ScreenCanvas;
using gamelib::SoundManager;
using gltest::narrow;
using namespace gobbler;
namespace GameAction = gamelib::GameAction;

class GobblerScreenTest : public GobblerScreenFixture {
 protected:
  // Updates until the game has gone back to its menu (the game steps on every second one).
  void stepUntilMenu(int most = 200) {
    for (int i = 0; i < most && screenState != Gobbler::STATE_MENU; ++i) step();
  }
  void pause() {
    press(gltest::kKeySoftLeft);
    stepUntilMenu();
    GameLib::canvas->keyReleased(gltest::kKeySoftLeft);
    ScreenCanvas::pump();
  }
};

constexpr const char* kStartMenu = "Start|High Scores|Help|Sound: Normal|Music: Normal|Controls|Exit";
constexpr const char* kPauseMenu = "Continue|High Scores|Help|Sound: Normal|Music: Normal|Controls|Main Menu";

}  // namespace

TEST_F(GobblerScreenTest, LoadingEndsInTheStartMenuWithItsTune) {
  game->init();
  EXPECT_EQ(screenState, Gobbler::STATE_MENU);
  EXPECT_EQ(menuPage, Gobbler::PAGE_START);
  EXPECT_EQ(items(), kStartMenu);
  EXPECT_EQ(lastSound(), GobblerGame::SND_MENU);
  // The real maze: 18 x 21 cells of 12 pixels, and the speeds that go with them.
  EXPECT_EQ(mapColumns, data::kMapColumns);
  EXPECT_EQ(mapRows, data::kMapRows);
  EXPECT_EQ(cellWidth, 12);
  EXPECT_EQ(playerSpeed, 4);
  EXPECT_EQ(chaserFrightSpeed, 2);
  EXPECT_EQ(chaserReturnSpeed, 5);
  EXPECT_EQ(fruitSpeedTenths, 13);
  // The text table holds the language's texts again, not the animation list.
  EXPECT_EQ(narrow(gamelib::TextTable::getString(u"little-money")), "little-money");
  EXPECT_FALSE(gamelib::CustomControls::current.isNull());
}

TEST_F(GobblerScreenTest, TheSetUpPageChoosesTheLevelsAndTheMode) {
  startScreen();
  choose(Gobbler::ITEM_START);
  EXPECT_EQ(menuPage, Gobbler::PAGE_SETUP);
  EXPECT_EQ(items(), "Start|Levels: Original|Mode: Classic|Exit");
  choose(Gobbler::SETUP_LEVELS);
  EXPECT_TRUE(randomLevels);
  EXPECT_EQ(item(Gobbler::SETUP_LEVELS), "Levels: Random");
  choose(Gobbler::SETUP_LEVELS);
  EXPECT_EQ(item(Gobbler::SETUP_LEVELS), "Levels: Original");
  const char* modes[] = {"Mode: Fruit", "Mode: Time", "Mode: Hunt", "Mode: Classic"};
  for (int i = 0; i < 4; ++i) {
    choose(Gobbler::SETUP_MODE);
    EXPECT_EQ(gameMode, (i + 1) % 4);
    EXPECT_EQ(item(Gobbler::SETUP_MODE), modes[i]);
  }
  choose(Gobbler::SETUP_EXIT);
  EXPECT_EQ(menuPage, Gobbler::PAGE_START);
  EXPECT_EQ(items(), kStartMenu);
}

TEST_F(GobblerScreenTest, AHighScoreTablePerMode) {
  startScreen();
  choose(Gobbler::ITEM_HIGH_SCORES);
  EXPECT_EQ(menuPage, Gobbler::PAGE_TABLES);
  EXPECT_EQ(items(), "Mode: Classic|Mode: Fruit|Mode: Time|Mode: Hunt|Exit");
  choose(GobblerGame::MODE_TIME);
  EXPECT_EQ(menuPage, Gobbler::PAGE_TABLE);
  EXPECT_EQ(menuFlow->menu().mode, GameMenu::MODE_TABLE);
  EXPECT_EQ(shownTable, GobblerGame::MODE_TIME);
  EXPECT_EQ(menuFlow->menu().items->length, 8);
  // Closed, the table goes back to the choice, and its exit to the start menu.
  press(gltest::kKeySoftLeft);
  wait(250);
  step();
  EXPECT_EQ(menuPage, Gobbler::PAGE_TABLES);
  ScreenCanvas::resetInput();
  choose(Gobbler::TABLES_EXIT);
  EXPECT_EQ(menuPage, Gobbler::PAGE_START);
}

TEST_F(GobblerScreenTest, HelpGoesBackToThePageItCameFrom) {
  startScreen();
  choose(Gobbler::ITEM_HELP);
  EXPECT_EQ(menuPage, Gobbler::PAGE_HELP);
  EXPECT_EQ(menuFlow->menu().mode, GameMenu::MODE_HELP);
  EXPECT_GT(GameMenu::helpLineCount, 5);
  press(gltest::kKeySoftLeft);
  wait(250);
  step();
  EXPECT_EQ(menuPage, Gobbler::PAGE_START);
  EXPECT_EQ(menuFlow->menu().mode, GameMenu::MODE_LIST);
  EXPECT_TRUE(GameMenu::helpLines.isNull());
}

TEST_F(GobblerScreenTest, EachModeStartsAGame) {
  startScreen();
  for (int mode : {GobblerGame::MODE_DOTS, GobblerGame::MODE_FRUIT, GobblerGame::MODE_TIME, GobblerGame::MODE_KILL}) {
    choose(Gobbler::ITEM_START);
    while (gameMode != mode) choose(Gobbler::SETUP_MODE);
    choose(Gobbler::SETUP_START);
    EXPECT_EQ(screenState, Gobbler::STATE_PLAY) << mode;
    EXPECT_EQ(lastSound(), GobblerGame::SND_GAME) << mode;
    EXPECT_EQ(levelNumber(), 1);
    EXPECT_EQ(lives, 5);
    EXPECT_EQ(map->dotCount > 0, true);
    EXPECT_EQ(!game->game->movingDotCell.isNull(), mode == GobblerGame::MODE_TIME) << mode;
    EXPECT_EQ(chaser1->frightened, mode == GobblerGame::MODE_KILL) << mode;
    play(60);
    EXPECT_EQ(screenState, Gobbler::STATE_PLAY) << mode;
    // "Main Menu" on the pause menu abandons the game.
    pause();
    EXPECT_EQ(items(), kPauseMenu);
    choose(Gobbler::ITEM_EXIT);
    EXPECT_EQ(menuPage, Gobbler::PAGE_START) << mode;
    EXPECT_FALSE(gamePaused);
  }
}

TEST_F(GobblerScreenTest, PauseAndContinue) {
  startScreen();
  startPlaying(GobblerGame::MODE_DOTS);
  play(10);
  pause();
  EXPECT_TRUE(gamePaused);
  EXPECT_EQ(menuPage, Gobbler::PAGE_PAUSE);
  // The table choice's exit goes back to the pause menu while a game waits.
  choose(Gobbler::ITEM_HIGH_SCORES);
  choose(Gobbler::TABLES_EXIT);
  EXPECT_EQ(menuPage, Gobbler::PAGE_PAUSE);
  const int x = player->position->x;
  choose(Gobbler::ITEM_START);
  EXPECT_EQ(screenState, Gobbler::STATE_PLAY);
  EXPECT_FALSE(gamePaused);
  EXPECT_FALSE(panelDrawn);
  EXPECT_EQ(player->position->x, x);
}

// The set-up page starts play itself: a direction held from the start page, which the set-up page ignored,
// is held again as play starts, and its repeats count in play.
TEST_F(GobblerScreenTest, ADirectionHeldThroughTheSetUpPageActsInPlay) {
  startScreen();
  GameLib::canvas->keyPressed(gltest::kKeyRight);
  ScreenCanvas::pump();
  choose(Gobbler::ITEM_START);
  GameLib::canvas->keyRepeated(gltest::kKeyRight);
  ScreenCanvas::pump();
  EXPECT_FALSE(ScreenCanvas::held[GameAction::Right]);
  choose(Gobbler::SETUP_START);
  ASSERT_EQ(screenState, Gobbler::STATE_PLAY);
  // Held again as play starts, before any repeat: a real X server repeats no key held before another press.
  EXPECT_EQ(Gobbler::requestedDirection(), Gobbler::DIR_RIGHT);
  GameLib::canvas->keyRepeated(gltest::kKeyRight);
  ScreenCanvas::pump();
  EXPECT_EQ(Gobbler::requestedDirection(), Gobbler::DIR_RIGHT);
  GameLib::canvas->keyReleased(gltest::kKeyRight);
  ScreenCanvas::pump();
}

TEST_F(GobblerScreenTest, TheGameStepsOnEverySecondUpdate) {
  startScreen();
  startPlaying(GobblerGame::MODE_DOTS);
  // The first map's player runs left along an open corridor.
  ASSERT_TRUE(player->direction->sameAs(-1, 0));
  const int x = player->position->x;
  for (int i = 0; i < 10; ++i) step();
  EXPECT_EQ(player->position->x, x - 5 * playerSpeed);
}

TEST_F(GobblerScreenTest, KeysAskInTheirOrder) {
  startScreen();
  struct Case {
    std::vector<int> held;
    int direction;
  };
  const Case cases[] = {
      {{GameAction::Right, GameAction::Left}, Gobbler::DIR_RIGHT},
      {{GameAction::Left, GameAction::Up}, Gobbler::DIR_LEFT},
      {{GameAction::Up, GameAction::Down}, Gobbler::DIR_UP},
      {{GameAction::Down, GameAction::Fire}, Gobbler::DIR_DOWN},
      {{GameAction::Fire}, Gobbler::DIR_FIRE},
      {{}, Gobbler::DIR_NONE},
  };
  for (const Case& c : cases) {
    ScreenCanvas::resetInput();
    for (int action : c.held) ScreenCanvas::held[action] = true;
    EXPECT_EQ(Gobbler::requestedDirection(), c.direction);
    EXPECT_TRUE(Gobbler::isRequested(c.direction));
  }
  ScreenCanvas::resetInput();
}

// Star, hash, star and two digits typed in play through the canvas's queue: only digit keys are its digits,
// any other key ends it and acts as always, every number but the cheat's is a level to jump to (past the
// last map too), and a sequence left unfinished when a game ends is not finished in the next.
TEST_F(GobblerScreenTest, TheHiddenNumberTakesDigitsOnlyAndStartsAnyLevel) {
  constexpr int S = gamelib::FrameworkKey::Star, H = gamelib::FrameworkKey::Hash;
  constexpr int F1 = gltest::kKeySoftLeft, Right = gltest::kKeyRight;
  // Not a key: the game ends and a new one starts.
  constexpr int kNewGame = 0;
  struct Case {
    std::vector<int> keys;
    int level;
    bool invulnerable;
    bool paused;
    int direction;  // asked for by the keys left held
  };
  const Case cases[] = {
      {{S, H, S, '0', '5'}, 5, false, false, Gobbler::DIR_NONE},
      {{S, H, S, '1', '3'}, 13, false, false, Gobbler::DIR_NONE},
      {{S, H, S, '0', '0'}, 1, true, false, Gobbler::DIR_NONE},
      {{S, H, S, '1', '4'}, 14, false, false, Gobbler::DIR_NONE},
      {{S, H, S, '9', '9'}, 99, false, false, Gobbler::DIR_NONE},
      {{S, Right}, 1, false, false, Gobbler::DIR_RIGHT},
      {{S, H, Right}, 1, false, false, Gobbler::DIR_RIGHT},
      {{S, H, S, Right}, 1, false, false, Gobbler::DIR_RIGHT},
      {{S, H, S, '0', Right}, 1, false, false, Gobbler::DIR_RIGHT},
      {{S, H, S, '0', 'T'}, 1, false, false, Gobbler::DIR_NONE},
      {{S, H, S, F1}, 1, false, true, Gobbler::DIR_NONE},
      {{S, H, S, '0', F1}, 1, false, true, Gobbler::DIR_NONE},
      {{S, H, S, '0', kNewGame, '5'}, 1, false, false, Gobbler::DIR_FIRE},
  };
  startScreen();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    invulnerable = false;
    startPlaying(GobblerGame::MODE_DOTS);
    for (int key : c.keys) {
      if (key == kNewGame) {
        score = 0;
        lives = -1;
        stepUntilMenu();
        startPlaying(GobblerGame::MODE_DOTS);
        continue;
      }
      GameLib::canvas->keyPressed(key);
      step();
    }
    // A chosen level starts once the wait after the left one is over.
    play(60);
    EXPECT_EQ(levelNumber(), c.level);
    EXPECT_EQ(invulnerable, c.invulnerable);
    EXPECT_EQ(gamePaused, c.paused);
    EXPECT_EQ(Gobbler::requestedDirection(), c.direction);
    // Let go, so that no key is still down as the next case's play starts.
    for (int key : c.keys) GameLib::canvas->keyReleased(key);
    ScreenCanvas::resetInput();
    if (!gamePaused) pause();
    choose(Gobbler::ITEM_EXIT);
    ASSERT_EQ(menuPage, Gobbler::PAGE_START);
  }
}

// The level card's spare lives: a row of icons while the screen's width holds them, else one icon and their
// count. The row stays inside the screen, and each count of lives looks different.
TEST_F(GobblerScreenTest, TheLevelCardShowsAnyNumberOfLivesOnTheScreen) {
  startScreen();
  startPlaying(GobblerGame::MODE_DOTS);
  const int32_t h = GameLib::font(GameLib::FONT_HUD0)->getHeight();
  const int32_t rowTop = (GameLib::screenHeight - 30) / 2 + 2 * (h + 3), stepX = cellWidth + 4;
  const uint16_t back = gltest::rgb565(game->game->backColour);
  struct Case {
    int lives;
    bool asIcons;
  } cases[] = {{5, true}, {15, true}, {16, false}, {17, false}, {99, false}, {12345, false}};
  std::vector<std::vector<uint16_t>> rows;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lives);
    lives = c.lives;
    startDelay = 10;
    paint();
    const gltest::Columns ink = gltest::inkColumns(0, rowTop, GameLib::screenWidth, cellWidth, back);
    // Every icon whole, or one icon and the count: nothing reaches past an edge.
    EXPECT_LT(ink.last + 1 - ink.first, c.asIcons ? stepX * c.lives : GameLib::screenWidth / 2);
    EXPECT_GT(ink.last + 1 - ink.first, c.asIcons ? stepX * (c.lives - 1) : stepX);
    // Centred.
    EXPECT_LE(std::abs(ink.first - (GameLib::screenWidth - 1 - ink.last)), stepX / 2);
    std::vector<uint16_t> row;
    for (int32_t x = 0; x < GameLib::screenWidth; ++x) row.push_back(gltest::canvasPixel(x, rowTop + cellWidth / 2));
    for (const std::vector<uint16_t>& other : rows) EXPECT_NE(row, other);
    rows.push_back(row);
  }
}

TEST_F(GobblerScreenTest, TheStylusSteersTowardItsSide) {
  startScreen();
  startPlaying(GobblerGame::MODE_DOTS);
  pause();
  ScreenCanvas::resetInput();
  const int px = player->position->x + viewX, py = player->position->y + viewY, w = cellWidth;
  struct Case {
    const char* what;
    int dx, dy;
    int direction;
  };
  const Case cases[] = {
      {"left on its row", -20, 5, Gobbler::DIR_LEFT},
      {"right on its row", w + 10, 5, Gobbler::DIR_RIGHT},
      {"above in its column", 5, -20, Gobbler::DIR_UP},
      {"below in its column", 5, w + 30, Gobbler::DIR_DOWN},
      {"as far across as down: vertical", -30, -30, Gobbler::DIR_UP},
      {"further across than down", 40, -30, Gobbler::DIR_RIGHT},
  };
  for (const Case& c : cases) {
    ScreenCanvas::pointerDown = true;
    ScreenCanvas::pointerX = px + c.dx;
    ScreenCanvas::pointerY = py + c.dy;
    pointerCacheValid = true;
    EXPECT_EQ(Gobbler::requestedDirection(), c.direction) << c.what;
    // Asked again in the same step, it answers again; held still into the next step, it asks for nothing.
    EXPECT_EQ(Gobbler::requestedDirection(), c.direction) << c.what;
    pointerCacheValid = true;
    EXPECT_EQ(Gobbler::requestedDirection(), Gobbler::DIR_NONE) << c.what;
  }
  // A tap on the player asks for nothing and is let go.
  ScreenCanvas::pointerDown = true;
  ScreenCanvas::pointerX = px + 5;
  ScreenCanvas::pointerY = py + 5;
  pointerCacheValid = true;
  EXPECT_EQ(Gobbler::requestedDirection(), Gobbler::DIR_NONE);
  EXPECT_FALSE(ScreenCanvas::pointerDown);
}

TEST_F(GobblerScreenTest, AHighScoreTakesANameIntoTheTableOfItsMode) {
  startScreen();
  startPlaying(GobblerGame::MODE_TIME);
  score = 5000;
  lives = -1;
  stepUntilMenu();
  ASSERT_EQ(menuFlow->menu().mode, GameMenu::MODE_NAME_ENTRY);
  EXPECT_TRUE(player.isNull());
  GameMenu::enteredName = u"abc";
  GameMenu::nameEntered = true;
  step();
  EXPECT_EQ(menuPage, Gobbler::PAGE_TABLE);
  EXPECT_EQ(shownTable, GobblerGame::MODE_TIME);
  EXPECT_EQ(narrow((*menuFlow->menu().items)[0]), "abc");
  EXPECT_EQ((*menuFlow->menu().scores)[0], 5000);
  // The other modes' tables do not have it.
  gamelib::GameMenuPtr other = new GameMenu();
  other->loadHighScores(GobblerGame::MODE_DOTS, gameKey);
  EXPECT_EQ((*other->scores)[0], 0);
  // Its table closes to the start menu.
  press(gltest::kKeySoftLeft);
  wait(250);
  step();
  EXPECT_EQ(menuPage, Gobbler::PAGE_START);
}

// Caught with no life left, the gobbler's death plays before the game is over: a close then keeps the score,
// in the table of the game's mode and in no other.
TEST_F(GobblerScreenTest, ACloseAsTheLastLifeIsLostKeepsTheScoreInTheTableOfItsMode) {
  startScreen();
  for (int mode : {GobblerGame::MODE_FRUIT, GobblerGame::MODE_TIME, GobblerGame::MODE_KILL}) {
    SCOPED_TRACE(mode);
    startPlaying(mode);
    score = 1000 + mode;
    lives = 0;
    chaser1->frightened = false;
    chaser1->setPosition(player->position->x, player->position->y);
    play(4);
    ASSERT_GT(player->deathCounter, 0);
    gamelib::MenuFlow::keepScoreAsTheProgramEnds();
    // Each table holds the score of its own mode's game, of this case or one before.
    for (int table = GobblerGame::MODE_DOTS; table <= GobblerGame::MODE_KILL; ++table) {
      gamelib::GameMenuPtr stored = new GameMenu();
      stored->loadHighScores(table, gameKey);
      EXPECT_EQ((*stored->scores)[0], table == GobblerGame::MODE_DOTS || table > mode ? 0 : 1000 + table) << table;
    }
    // Back to the start menu without a name to type.
    score = 0;
    stepUntilMenu();
    ASSERT_EQ(menuPage, Gobbler::PAGE_START);
  }
}

TEST_F(GobblerScreenTest, ALowScoreEndsInTheStartMenu) {
  startScreen();
  startPlaying(GobblerGame::MODE_DOTS);
  score = 0;
  lives = -1;
  stepUntilMenu();
  EXPECT_EQ(menuFlow->menu().mode, GameMenu::MODE_LIST);
  EXPECT_EQ(menuPage, Gobbler::PAGE_START);
  EXPECT_EQ(items(), kStartMenu);
}

// Coming back neither widens the menu's list nor keeps a random order that its next game would not play.
TEST_F(GobblerScreenTest, LeavingAndComingBack) {
  startScreen();
  const int left = menuFlow->menu().left;
  choose(Gobbler::ITEM_START);
  choose(Gobbler::SETUP_LEVELS);
  choose(Gobbler::SETUP_EXIT);
  choose(Gobbler::ITEM_EXIT);
  EXPECT_NE(GameLib::currentScreen.get(), game.get());
  EXPECT_TRUE(gamelib::CustomControls::current.isNull());
  game = new Gobbler();
  GameLib::currentScreen = game;
  startScreen();
  EXPECT_EQ(menuFlow->menu().left, left);
  EXPECT_FALSE(randomLevels);
  choose(Gobbler::ITEM_START);
  EXPECT_EQ(item(Gobbler::SETUP_LEVELS), "Levels: Original");
}

}  // namespace gobblertest

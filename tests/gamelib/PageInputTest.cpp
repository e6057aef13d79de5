// Input held as a page of the in-game menu flow opens: a key still down, with its repeats, and the pen still
// down, with its drags, do nothing on the new page until let go, whichever way the page opens; within one page
// a repeat is one more press, and a new press acts at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/lang/DSystem.h"
#include "gamelib/GameLib.h"
#include "gamelib/GameMenu.h"
#include "gamelib/MenuFixture.h"
#include "gamelib/MenuFlow.h"
#include "gamelib/ScreenCanvas.h"
#include "gamelib/SoundManager.h"

namespace {

using gamelib::GameLib;
using gamelib::GameMenu;
using gamelib::MenuFlow;
using gamelib::MenuFlowPtr;
using gamelib::MenuPage;
using gamelib::ScreenCanvas;
using gamelib::SoundManager;

constexpr int32_t kFire = gltest::kKeyAction;
// The standard entries, by place.
constexpr int32_t kStart = 0;
constexpr int32_t kHighScores = 1;
constexpr int32_t kHelp = 2;
constexpr int32_t kSfx = 3;
constexpr int32_t kRepeats = 5;

class PageInputTest : public gltest::MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    startSound();
    gamelib::MenuHooks hooks;
    hooks.start = [this](int32_t) { calls.push_back("start"); };
    hooks.resume = [this] { calls.push_back("resume"); };
    flow = new MenuFlow(u"pageinput", gamelib::kStandardMenu, {.helpFolder = u"/txt/bnc/"}, hooks);
  }
  void TearDown() override {
    // What a case left down is let go, so that the next fixture starts with nothing held.
    GameLib::canvas->keyReleased(kFire);
    GameLib::canvas->pointerReleased(0, 0);
    flow = nullptr;
    MenuFixture::TearDown();
  }
  // One step of the flow after the event, once the menu's 200 ms gate lets input in.
  void stepAfter(const std::function<void()>& event) {
    if (event) event();
    ScreenCanvas::pump();
    if (GameMenu::inputClock <= 0) GameMenu::inputClock = nuv::lang::DSystem::currentTimeMillis();
    wait(250);
    flow->update();
    // The help pages down from the last line it painted.
    flow->paint();
  }
  void repeatFire() {
    for (int i = 0; i < kRepeats; ++i) stepAfter([] { GameLib::canvas->keyRepeated(kFire); });
  }

  MenuFlowPtr flow;
  std::vector<std::string> calls;
};

TEST_F(PageInputTest, FireHeldAsAPageOpensDoesNothingThereUntilLetGo) {
  struct Case {
    const char* what;
    std::function<void()> before;  // from a fresh flow to the list the press acts on
    int32_t entry;                 // highlighted as fire goes down
    MenuPage opens;
  };
  const auto showStart = [this] { flow->show(MenuPage::Start); };
  const auto pauseWithFireDown = [this] {
    flow->show(MenuPage::Start);
    stepAfter([] { GameLib::canvas->keyPressed(kFire); });  // "start": play
    flow->pause();
  };
  const auto fromTheTable = [this] {
    flow->show(MenuPage::Start);
    flow->show(MenuPage::Table);
  };
  const Case cases[] = {
      {"the table from the start page", showStart, kHighScores, MenuPage::Table},
      {"the help from the start page", showStart, kHelp, MenuPage::Help},
      {"the start page from the table fire closed", fromTheTable, kStart, MenuPage::Start},
      {"the pause page with fire held from play", pauseWithFireDown, -1, MenuPage::Pause},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    c.before();
    if (c.entry >= 0) {
      flow->menu().selected = c.entry;
      stepAfter([] { GameLib::canvas->keyPressed(kFire); });
    }
    ASSERT_EQ(flow->page(), c.opens);
    const int32_t first = flow->menuOf(c.opens).first;
    const std::vector<std::string> before = calls;
    repeatFire();
    EXPECT_EQ(flow->page(), c.opens);
    EXPECT_EQ(flow->menuOf(c.opens).first, first);
    EXPECT_EQ(calls, before);
    // Let go, a new press acts as always.
    stepAfter([] { GameLib::canvas->keyReleased(kFire); });
    stepAfter([] { GameLib::canvas->keyPressed(kFire); });
    EXPECT_TRUE(flow->page() != c.opens || calls != before || flow->menuOf(c.opens).first != first);
    stepAfter([] { GameLib::canvas->keyReleased(kFire); });
  }
}

TEST_F(PageInputTest, ThePenHeldAsATableOpensAndDraggedByAPixelLeavesItOpen) {
  flow->show(MenuPage::Start);
  GameLib::canvas->pointerPressed(120, 160);
  flow->show(MenuPage::Table);
  for (int x = 121; x < 121 + kRepeats; ++x) stepAfter([x] { GameLib::canvas->pointerDragged(x, 160); });
  EXPECT_EQ(flow->page(), MenuPage::Table);
  stepAfter([] { GameLib::canvas->pointerReleased(125, 160); });
  stepAfter([] { GameLib::canvas->pointerPressed(120, 160); });
  EXPECT_EQ(flow->page(), MenuPage::Start);
}

// Play is no page: Right held from play through the pause page is held again by its next repeat once play
// resumes, as a held key is in play.
TEST_F(PageInputTest, AKeyHeldOffOnThePausePageActsAgainAsPlayResumes) {
  flow->show(MenuPage::Start);
  stepAfter([] { GameLib::canvas->keyPressed(kFire); });  // "start"
  stepAfter([] { GameLib::canvas->keyReleased(kFire); });
  GameLib::canvas->keyPressed(gltest::kKeyRight);
  ScreenCanvas::pump();
  flow->pause();
  stepAfter([] { GameLib::canvas->keyRepeated(gltest::kKeyRight); });
  EXPECT_FALSE(ScreenCanvas::held[gamelib::GameAction::Right]);
  stepAfter([] { GameLib::canvas->keyPressed(kFire); });  // "continue"
  ASSERT_EQ(calls.back(), "resume");
  GameLib::canvas->keyRepeated(gltest::kKeyRight);
  ScreenCanvas::pump();
  EXPECT_TRUE(ScreenCanvas::held[gamelib::GameAction::Right]);
  GameLib::canvas->keyReleased(gltest::kKeyRight);
  ScreenCanvas::pump();
  EXPECT_FALSE(ScreenCanvas::held[gamelib::GameAction::Right]);
}

// A key down since before the page opened: held again as play starts, before any repeat (a real X server
// repeats no key held before another press); not as play resumes, since the pause released it.
TEST_F(PageInputTest, AKeyStillDownIsHeldAgainAsPlayStartsNotAsItResumes) {
  struct Case {
    const char* what;
    bool resumes;
    bool heldInPlay;
  };
  const Case cases[] = {{"start", false, true}, {"continue", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    flow->show(MenuPage::Start);
    if (c.resumes) {
      stepAfter([] { GameLib::canvas->keyPressed(kFire); });  // "start"
      stepAfter([] { GameLib::canvas->keyReleased(kFire); });
      stepAfter([] { GameLib::canvas->keyPressed(gltest::kKeyUp); });
      flow->pause();
    } else {
      stepAfter([] { GameLib::canvas->keyPressed(gltest::kKeyUp); });
      flow->show(MenuPage::Table);
      flow->show(MenuPage::Start);
    }
    ASSERT_FALSE(ScreenCanvas::held[gamelib::GameAction::Up]);
    calls.clear();
    stepAfter([] { GameLib::canvas->keyPressed(kFire); });
    ASSERT_EQ(calls, std::vector<std::string>{c.resumes ? "resume" : "start"});
    EXPECT_EQ(ScreenCanvas::held[gamelib::GameAction::Up], c.heldInPlay);
    stepAfter([] { GameLib::canvas->keyReleased(kFire); });
    stepAfter([] { GameLib::canvas->keyReleased(gltest::kKeyUp); });
  }
}

// The sound level's entry cycles in place: the page stays, and each repeat of a held fire moves it on again.
TEST_F(PageInputTest, WithinOnePageARepeatIsOneMorePress) {
  flow->show(MenuPage::Start);
  flow->menu().selected = kSfx;
  const int32_t level = SoundManager::getSfxLevel();
  stepAfter([] { GameLib::canvas->keyPressed(kFire); });
  repeatFire();
  EXPECT_EQ(flow->page(), MenuPage::Start);
  EXPECT_EQ(SoundManager::getSfxLevel(), (level + 1 + kRepeats) % SoundManager::kLevels);
}

}  // namespace

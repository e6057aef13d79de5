// A press and release inside one 30 ms step of the program reach it as a held press does: a tap on an icon
// of the main menu opens that game, an arrow key moves the highlight, and a quick tap of F1 pauses every
// game, also those that play on every second step only.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/seam/capture.h"
#include "program/Frames.h"
#include "program/MenuTour.h"
#include "program/ScriptText.h"
#include "program/Start.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace {

// From the main menu, at 20 s; what it led to is captured at 21.5 s.
constexpr int kAt = 20000;
constexpr const char* kAfter = "21500 capture after.png\n";

std::string line(int t, const std::string& event) { return std::to_string(t) + " " + event + "\n"; }

std::string tap(int x, int y, int hold) {
  const std::string where = " " + std::to_string(x) + " " + std::to_string(y);
  return line(kAt, "pen down" + where) + line(kAt + hold, "pen up" + where);
}

std::string key(const char* name, int hold) {
  return line(kAt, std::string("key down ") + name) + line(kAt + hold, std::string("key up ") + name);
}

// The frame the input led to, the start's questions answered as the path tests answer them.
platform::Picture after(const std::string& input) {
  test::TempFolder folder;
  std::filesystem::copy_file(GH_GAME_DAT, folder.file("game.dat"));
  const std::string script = line(1700, "key down Enter") + line(1720, "key up Enter") + line(2300, "key down Enter") +
                             line(2320, "key up Enter") + input + kAfter;
  test::ProgramResult run = test::runProgram(GH_PROGRAM, folder.path(), script);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  platform::Picture frame;
  EXPECT_TRUE(platform::readPng(folder.file("after.png"), frame));
  return frame;
}

TEST(QuickInputTest, APressAndReleaseInsideOneStepActAsAHeldOne) {
  const frames::Rect second = start::mainMenuIcons()[1];
  const int x = second.x + second.w / 2, y = second.y + second.h / 2;
  const platform::Picture untouched = after("");
  const frames::Rect screen{0, 0, untouched.width, untouched.height};
  struct Case {
    const char* what;
    std::string quick, held;
  } cases[] = {
      {"a tap on the second game's icon, released at once", tap(x, y, 0), tap(x, y, 120)},
      {"a tap released 10 ms after", tap(x, y, 10), tap(x, y, 120)},
      {"the right arrow, released at once", key("Right", 0), key("Right", 50)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const platform::Picture quick = after(c.quick);
    const platform::Picture held = after(c.held);
    EXPECT_GT(frames::differing(held, untouched, screen), 0);
    EXPECT_EQ(frames::differing(quick, held, screen), 0);
  }
}

// Each game in play from 3 s after "start" taps F1 for 20 ms four times, each at another moment between two
// steps (whole steps and 17 ms after the last). Then F1 is held 100 ms, which pauses a game still playing: a
// tap that paused it leaves the pause page as that press finds it. Enter continues before the next tap.
TEST(QuickInputTest, A20MsTapOfF1PausesEveryGameAtAnyMomentBetweenTwoSteps) {
  constexpr int kTaps = 4, kTapMs = 20, kEvery = 1037, kPaused = 250, kHeld = 300, kPressedAgain = 550;
  for (const tour::Game& g : tour::games()) {
    SCOPED_TRACE(g.name);
    test::TempFolder folder;
    std::filesystem::copy_file(GH_GAME_DAT, folder.file("game.dat"));
    script::Text s(start::toTheGame(g.arrows, g.chosenAt));
    int t = g.chosenAt + 4000;
    s.key(t, "Enter");
    if (g.setupPage) s.key(t += 300, "Enter");
    t += 3000;
    for (int i = 0; i < kTaps; ++i, t += kEvery) {
      const std::string n = std::to_string(i);
      s.capture(t - 50, "play" + n + ".png");
      s.key(t, "F1", kTapMs);
      s.capture(t + kPaused, "tapped" + n + ".png");
      s.key(t + kHeld, "F1", 100);
      s.capture(t + kPressedAgain, "held" + n + ".png");
      s.key(t + 700, "Enter");
    }
    s.close(t);
    const test::ProgramResult run = test::runProgram(GH_PROGRAM, folder.path(), s.text());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (int i = 0; i < kTaps; ++i) {
      const std::string n = std::to_string(i);
      platform::Picture play, tapped, held;
      ASSERT_TRUE(platform::readPng(folder.file("play" + n + ".png"), play));
      ASSERT_TRUE(platform::readPng(folder.file("tapped" + n + ".png"), tapped));
      ASSERT_TRUE(platform::readPng(folder.file("held" + n + ".png"), held));
      const frames::Rect screen{0, 0, play.width, play.height};
      EXPECT_GT(frames::differing(play, held, screen), play.width * play.height / 2) << "tap " << n;
      EXPECT_EQ(frames::differing(tapped, held, screen), 0) << "tap " << n;
    }
  }
}

}  // namespace

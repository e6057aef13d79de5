// The real program on the real game.dat, headless: from the main menu to the more-games screen, down its
// list, choosing an entry (the browser started through the desktop's command with the entry's address),
// back to the main menu, and "exit"; Enter held on an entry, opening it once, and a browser that cannot be
// started, said once; a browser that starts and then fails, said once with its status while the game goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "moregames/MoreGamesLook.h"
#include "platform/seam/capture.h"
#include "program/Frames.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using frames::at;
using frames::differing;
using frames::near;
using frames::Rect;

constexpr const char* kProgram = GH_PROGRAM;
constexpr int kWidth = 240;
constexpr int kHeight = 320;
constexpr uint32_t kHighlight = moregames::kHighlightFill;

// English, sound off; on the main menu right, down, down reach the more-games entry. Its screen: down
// twice, the left soft key chooses the third entry, the right soft key goes back. Then right, down, down,
// right reach "exit".
constexpr const char* kScript =
    "1700 key down Enter\n1720 key up Enter\n"
    "2300 key down Enter\n2320 key up Enter\n"
    "20000 capture main.png\n"
    "20100 key down Right\n20120 key up Right\n"
    "20500 key down Down\n20520 key up Down\n"
    "21000 key down Down\n21020 key up Down\n"
    "21500 key down Enter\n21520 key up Enter\n"
    "24000 capture more.png\n"
    "24100 key down Down\n24120 key up Down\n"
    "24500 key down Down\n24520 key up Down\n"
    "26000 capture scrolled.png\n"
    "26100 key down F1\n26120 key up F1\n"
    "26500 capture chosen.png\n"
    "27000 key down F2\n27020 key up F2\n"
    "32000 capture back.png\n"
    "32100 key down Right\n32120 key up Right\n"
    "32500 key down Down\n32520 key up Down\n"
    "33000 key down Down\n33020 key up Down\n"
    "33500 key down Right\n33520 key up Right\n"
    "34000 key down Enter\n34020 key up Enter\n"
    "60000 capture never.png\n";

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(MoreGamesPathTest, MainMenuMoreGamesChooseAndBack) {
  test::TempFolder folder;
  fs::copy_file(GH_GAME_DAT, folder.file("game.dat"));
  // The desktop's browser stands in as a script that notes the address it was given.
  const std::string browser = folder.file("browser.sh"), opened = folder.file("opened.txt");
  std::ofstream(browser) << "#!/bin/sh\necho \"$1\" >> '" << opened << "'\n";
  fs::permissions(browser, fs::perms::owner_exec, fs::perm_options::add);
  test::ProgramResult run = test::runProgram(kProgram, folder.path(), kScript, {}, {"GLIMMERHUT_BROWSER=" + browser});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  platform::Picture never;
  EXPECT_FALSE(platform::readPng(folder.file("never.png"), never));  // "exit" ended it before

  platform::Picture main, more, scrolled, chosen, back;
  for (auto [name, picture] : {std::pair{"main.png", &main},
                               {"more.png", &more},
                               {"scrolled.png", &scrolled},
                               {"chosen.png", &chosen},
                               {"back.png", &back}}) {
    ASSERT_TRUE(platform::readPng(folder.file(name), *picture)) << name;
  }

  // The list fills the middle four fifths of the screen; the first entry is highlighted at its top.
  const Rect list = {kWidth / 10, kHeight / 10, kWidth * 4 / 5, kHeight * 4 / 5};
  EXPECT_TRUE(near(at(more, list.x + 2, list.y + 2), kHighlight));
  EXPECT_GT(differing(main, more, list), list.w * list.h / 2);
  // Down twice moved the highlight and scrolled the list.
  EXPECT_FALSE(near(at(scrolled, list.x + 2, list.y + 2), kHighlight));
  EXPECT_GT(differing(more, scrolled, list), list.w * list.h / 4);
  // Choosing opened the third entry's address and left the screen as it was.
  std::string addresses = readText(opened);
  EXPECT_EQ(addresses, "https://example.com/glimmerhut/en/comet-pinball\n");
  EXPECT_EQ(differing(scrolled, chosen, list), 0);
  // Back on the main menu, settled as it was before.
  EXPECT_LT(differing(main, back, {0, 0, kWidth, kHeight}), kWidth * kHeight / 100);
}

// On the more-games screen: Enter held on the first entry for a second and a half, repeating as a held key
// does, then pressed once more.
std::string heldEnterScript() {
  std::string s =
      "1700 key down Enter\n1720 key up Enter\n"
      "2300 key down Enter\n2320 key up Enter\n"
      "20100 key down Right\n20120 key up Right\n"
      "20500 key down Down\n20520 key up Down\n"
      "21000 key down Down\n21020 key up Down\n"
      "21500 key down Enter\n21520 key up Enter\n"
      "24000 key down Enter\n";
  for (int t = 24050; t < 25500; t += 50) s += std::to_string(t) + " key repeat Enter\n";
  return s + "25500 key up Enter\n26000 key down Enter\n26050 key up Enter\n27000 close\n";
}

TEST(MoreGamesPathTest, OneHeldEnterOpensOnceAndABrowserThatCannotStartIsSaidOnce) {
  test::TempFolder folder;
  fs::copy_file(GH_GAME_DAT, folder.file("game.dat"));
  const std::string browser = folder.file("browser.sh"), opened = folder.file("opened.txt");
  std::ofstream(browser) << "#!/bin/sh\necho \"$1\" >> '" << opened << "'\n";
  fs::permissions(browser, fs::perms::owner_exec, fs::perm_options::add);
  test::ProgramResult run =
      test::runProgram(kProgram, folder.path(), heldEnterScript(), {}, {"GLIMMERHUT_BROWSER=" + browser});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  // The browsers run beside the program and may note their address after it has ended.
  const std::string address = "https://example.com/glimmerhut/en/pond-hopper\n";
  for (int i = 0; i < 500 && readText(opened).size() < 2 * address.size(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(readText(opened), address + address);

  const std::string nothing = folder.file("no-such-browser");
  run = test::runProgram(kProgram, folder.path(), heldEnterScript(), {}, {"GLIMMERHUT_BROWSER=" + nothing});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const size_t said = run.errors.find(nothing);
  ASSERT_NE(said, std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find(nothing, said + 1), std::string::npos) << run.errors;
}

// Whether the process has ended: gone, or a zombie its parent has not reaped yet.
bool ended(int processId) {
  std::string stat = readText("/proc/" + std::to_string(processId) + "/stat");
  if (stat.empty()) return true;
  const size_t name = stat.rfind(')');
  return name != std::string::npos && name + 2 < stat.size() && stat[name + 2] == 'Z';
}

// Waits until the condition holds; false when it never did within the limit, which only ends a run gone wrong.
template <typename Condition>
bool eventually(Condition condition) {
  for (int i = 0; i < 12000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Two presses on an entry start a browser that notes its own and the program's process ids and exits 1. The
// program runs on far past them; once both browsers have ended and the program has told it, it is asked to
// end, and has named the browser with its status once.
TEST(MoreGamesPathTest, ABrowserThatStartsAndFailsIsNamedWithItsStatusOnce) {
  test::TempFolder folder;
  fs::copy_file(GH_GAME_DAT, folder.file("game.dat"));
  const std::string browser = folder.file("failing-browser.sh"), started = folder.file("started.txt");
  std::ofstream(browser) << "#!/bin/sh\necho $$ $PPID >> '" << started << "'\nexit 1\n";
  fs::permissions(browser, fs::perms::owner_exec, fs::perm_options::add);
  std::string script = heldEnterScript();
  script = script.substr(0, script.find("24000 key down Enter"));
  script += "24000 key down Enter\n24050 key up Enter\n25000 key down Enter\n25050 key up Enter\n3600000 close\n";
  test::ProgramResult run;
  std::thread running(
      [&] { run = test::runProgram(kProgram, folder.path(), script, {}, {"GLIMMERHUT_BROWSER=" + browser}, 900); });

  std::vector<int> browsers;
  int program = 0;
  EXPECT_TRUE(eventually([&] {
    std::istringstream lines(readText(started));
    browsers.clear();
    for (int own = 0; lines >> own >> program;) browsers.push_back(own);
    return browsers.size() == 2;
  }));
  for (int b : browsers) EXPECT_TRUE(eventually([&] { return ended(b); }));
  const std::string said = "the browser \"" + browser + "\" ended with status 1";
  EXPECT_TRUE(eventually([&] { return readText(folder.file("stderr.txt")).find(said) != std::string::npos; }));
  if (program > 0) test::askToEnd(program);
  running.join();
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const size_t first = run.errors.find(said);
  ASSERT_NE(first, std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find(said, first + 1), std::string::npos) << run.errors;
}

// Without GLIMMERHUT_BROWSER and with no xdg-open on the path, the message names the package that brings it.
TEST(MoreGamesPathTest, AMissingXdgOpenNamesItsPackage) {
  test::TempFolder folder;
  fs::copy_file(GH_GAME_DAT, folder.file("game.dat"));
  fs::create_directory(folder.file("empty"));
  test::ProgramResult run =
      test::runProgram(kProgram, folder.path(), heldEnterScript(), {}, {"PATH=" + folder.file("empty")});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(run.errors.find("the browser \"xdg-open\" cannot be started"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("xdg-utils"), std::string::npos) << run.errors;
}

}  // namespace

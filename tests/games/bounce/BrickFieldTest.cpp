// The brick field: geometry fitted to the screen, round files read cell by cell and refused whole when
// malformed, and what hits, explosions and the passing of time do to the bricks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Image.h"
#include "Png.h"
#include "gamelib/GameImage.h"
#include "games/bounce/BounceObjectsFixture.h"
#include "support/Exceptions.h"

namespace bouncetest {
namespace {

using namespace bounce;
using gamelib::GameLib;
namespace ExceptionCode = nuv::lang::ExceptionCode;

class BrickFieldTest : public BounceObjectsFixture {};

// A screen-sized picture of one colour.
std::string solidPng(datakit::Rgb colour) {
  datakit::Bytes bytes = datakit::encodePng(datakit::Image(240, 320, colour));
  return std::string(bytes.begin(), bytes.end());
}

std::vector<int> rowKinds(int row) {
  std::vector<int> kinds;
  for (int c = 0; c < fieldColumns; ++c) kinds.push_back(brickList->brickAt(c, row)->kind);
  return kinds;
}

TEST_F(BrickFieldTest, GeometryCentresTheFieldUnderTheCornerWall) {
  startGame();
  BrickList& field = *brickList;
  EXPECT_EQ(GameLib::screenWidth, 240);
  EXPECT_EQ(field.cellWidth, kBrickW + 1);
  EXPECT_EQ(field.cellHeight, kBrickH + 1);
  EXPECT_EQ(field.fieldWidth, 11 * (kBrickW + 1));
  EXPECT_EQ(fieldLeft, (240 - 11 * (kBrickW + 1)) / 2);
  EXPECT_EQ(field.top, kCornerH);
  EXPECT_EQ(brick(2, 3).x, fieldLeft + 2 * (kBrickW + 1));
  EXPECT_EQ(brick(2, 3).y, field.top + 3 * (kBrickH + 1));
  EXPECT_EQ(field.columnLeft(2), brick(2, 3).x * 16);
  EXPECT_EQ(field.rowBottom(3), (brick(2, 4).y) * 16);
  // Truncation toward zero: up to a cell left of the field is still column 0, further left negative.
  EXPECT_EQ(field.columnAt(fieldLeft - 3), 0);
  EXPECT_EQ(field.columnAt(fieldLeft - field.cellWidth - 1), -1);
  EXPECT_EQ(field.rowAt(field.top + 8 * (kBrickH + 1)), 8);
  EXPECT_EQ(field.brickAt(-1, 0), nullptr);
  EXPECT_EQ(field.brickAt(0, fieldRows), nullptr);
}

TEST_F(BrickFieldTest, RoundFileNamesHaveTwoDigits) {
  EXPECT_EQ(gltest::narrow(BrickList::roundFileName(9)), "/data/bnc/data/round09.txt");
  EXPECT_EQ(gltest::narrow(BrickList::roundFileName(10)), "/data/bnc/data/round10.txt");
}

TEST_F(BrickFieldTest, LettersGiveKindsAndValuesAndCountWhatMustBeCleared) {
  startWithRound({"abcdefghijXYZ", "aaaaaaaaaaa", "ccccccccccc", "eeeeeeeeeee", "           ", "A.1bbbbbbbb"});
  EXPECT_EQ(rowKinds(0), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 1, 9, 0}));
  std::vector<int> values;
  for (int c = 0; c < fieldColumns; ++c) values.push_back(brick(c, 0).value);
  EXPECT_EQ(values, (std::vector<int>{2, 3, 1, 1, 1, 1, 1, 1, 2, 5, 0}));
  EXPECT_EQ(rowKinds(4), std::vector<int>(11, 0));
  EXPECT_EQ(rowKinds(5), (std::vector<int>{0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2}));
  // Row 0 counts all but c and e: 2+3+1+1+1+1+2+5; row 1 22; rows 2 and 3 nothing; row 5 8 x 3.
  EXPECT_EQ(brickList->remaining, 16 + 22 + 24);
  EXPECT_EQ(brickList->round, 1);
  // No bonus on empty, regenerating or indestructible cells; the others drew from 1..16.
  for (int c = 0; c < fieldColumns; ++c) {
    EXPECT_EQ(brick(c, 2).bonus, 0);
    EXPECT_EQ(brick(c, 3).bonus, 0);
    EXPECT_GE(brick(c, 1).bonus, 0);
    EXPECT_LE(brick(c, 1).bonus, 12);
  }
  EXPECT_EQ(gamelib::GameImage::graphics.get(), GameLib::graphics.get());
}

// A round file the field cannot take is refused naming the line, and the field stays as it was: line ends
// other than CR LF, a short or empty line before the last row, and too few rows among the first 21 lines.
TEST_F(BrickFieldTest, MalformedRoundFilesFailWholeAndLeaveTheFieldAsItWas) {
  const std::string whole = roundFile({});
  const std::string lastRowEmpty = whole.substr(0, whole.size() - 13) + "\r\n";
  std::string lfOnly, crOnly;
  for (int r = 0; r < fieldRows; ++r) {
    lfOnly += "ggggggggggg\n";
    crOnly += "ggggggggggg\r";
  }
  const struct {
    std::string file;
    const char* message;
  } cases[] = {
      {lfOnly, "line 1 ends in a line feed alone; the round's lines end in CR LF"},
      {crOnly, "line 1 ends in a carriage return alone; the round's lines end in CR LF"},
      {roundFile({"aaaaaaaaaaa", "aaaa"}), "line 2 is shorter than a row"},
      {roundFile({"aaaaaaaaaaa", ""}), "line 2 is empty"},
      {"aaaaaaaaaaa\r\nbbbbbbbbbbb\r\n", "the round has 2 rows, 21 are needed"},
      {"aaaaaaaaaaa\r\nbbbbbbbbbbb\r\n\r\n\r\n", "the round has 2 rows, 21 are needed"},
      // An empty line 21 is a row missing, whatever comes after it.
      {lastRowEmpty + "aaaaaaaaaaa\r\n", "the round has 20 rows, 21 are needed"},
      {lastRowEmpty + "aaaa\nbbbb", "the round has 20 rows, 21 are needed"},
      {whole.substr(0, whole.size() - 2) + "\ngggg\r\n",
       "line 21 ends in a line feed alone; the round's lines end in CR LF"},
  };
  test::ArchiveFiles files = {{"data/bnc/data/round01.txt", roundFile({"fffffffffff"})}};
  for (size_t i = 0; i < std::size(cases); ++i)
    files[gltest::narrow(BrickList::roundFileName(static_cast<int>(i) + 2)).substr(1)] = cases[i].file;
  startGame(files);
  brickList->loadRound(1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const int round = static_cast<int>(i) + 2;
    SCOPED_TRACE(round);
    // Damage is reported with the archive's and the file's names.
    EXPECT_EQ(test::thrownMessage([&] { brickList->loadRound(round); }),
              "game.dat: " + gltest::narrow(BrickList::roundFileName(round)).substr(1) + ": " + cases[i].message);
    EXPECT_EQ(brickList->round, 1);
    EXPECT_EQ(brickList->remaining, 11);
    EXPECT_EQ(rowKinds(0), std::vector<int>(11, 6));
    EXPECT_EQ(rowKinds(1), std::vector<int>(11, 0));
    EXPECT_EQ(gamelib::GameImage::graphics.get(), GameLib::graphics.get());
  }
  // A file that is not there is no damage.
  EXPECT_EQ(test::thrownMessage([&] { brickList->loadRound(40); }), "round 40: no round file");
}

// A round is the first 21 lines: what follows them is not read, be it empty lines, rows or damage. The last
// row may end without its CR LF.
TEST_F(BrickFieldTest, ARoundIsItsFirst21LinesWhateverFollowsThem) {
  const std::string whole = roundFile({"fffffffffff"});
  const std::string files[] = {
      whole + "\r\n",
      whole + "\r\n\r\n\r\n",
      whole.substr(0, whole.size() - 2),
      whole + "aaaaaaaaaaa\r\n",
      whole + "\r\n\r\naaaaaaaaaaa",
      // Damage past the rows: a short line, line ends of one byte, an empty line before another, bytes of no text.
      whole + "aa\r\n",
      whole + "aaaaaaaaaaa\nbbbbbbbbbbb\n",
      whole + "aaaaaaaaaaa\rbbbbbbbbbbb\r",
      whole + "\r\n\r\naaaaaaaaaaa\n",
      whole + std::string("\xEF\xBB\xBF\0\x1B", 5),
  };
  test::ArchiveFiles rounds;
  for (size_t i = 0; i < std::size(files); ++i)
    rounds[gltest::narrow(BrickList::roundFileName(static_cast<int>(i) + 1)).substr(1)] = files[i];
  startGame(rounds);
  for (int round = 1; round <= static_cast<int>(std::size(files)); ++round) {
    SCOPED_TRACE(round);
    brickList->loadRound(round);
    EXPECT_EQ(brickList->round, round);
    EXPECT_EQ(brickList->remaining, 11);
    EXPECT_EQ(rowKinds(0), std::vector<int>(11, 6));
  }
}

TEST_F(BrickFieldTest, RoundsTakeTheirBackgroundInTurnsOfFive) {
  const std::string empty = roundFile({});
  startGame({{"data/bnc/data/round01.txt", empty},
             {"data/bnc/data/round02.txt", empty},
             {"data/bnc/data/round05.txt", empty},
             {"data/bnc/data/round06.txt", empty},
             {"graphics/s/bnc/img/back1.png", solidPng(0xFF0000)},
             {"graphics/s/bnc/img/back5.png", solidPng(0x0000FF)}});
  constexpr uint16_t kRed = 0xF800, kBlue = 0x001F;
  // Round 2 has no picture of its own and keeps the one before.
  const struct {
    int round;
    uint16_t colour;
  } cases[] = {{1, kRed}, {5, kBlue}, {6, kRed}, {2, kRed}, {5, kBlue}};
  for (const auto& c : cases) {
    brickList->loadRound(c.round);
    GameLib::graphics->drawImageOpaque(brickList->picture, 0, 0, 0);
    EXPECT_EQ(gltest::canvasPixel(120, 150), c.colour) << c.round;
    // The walls stand beside the field.
    EXPECT_NE(gltest::canvasPixel(fieldLeft - 2, 150), c.colour) << c.round;
  }
}

TEST_F(BrickFieldTest, EveryShippedRoundLoadsWithBricksToClear) {
  const std::filesystem::path staged = std::filesystem::path(GH_GAME_DAT).parent_path() / "data" / "archive";
  test::ArchiveFiles rounds;
  for (int round = 1; round <= 50; ++round) {
    std::string name = gltest::narrow(BrickList::roundFileName(round)).substr(1);
    std::ifstream in(staged / name, std::ios::binary);
    ASSERT_TRUE(in) << name;
    rounds[name] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  startGame(rounds);
  for (int round = 1; round <= 50; ++round) {
    brickList->loadRound(round);
    EXPECT_GT(brickList->remaining, 0) << round;
  }
}

TEST_F(BrickFieldTest, NarrowScreensOverlapTheirColumns) {
  GameLib::screenWidth = 208;
  startGame();
  EXPECT_EQ(cellGapX, -2);
  EXPECT_EQ(brick(1, 0).x - brick(0, 0).x, brickList->cellWidth - 2);
  GameLib::screenWidth = 240;
}

}  // namespace
}  // namespace bouncetest

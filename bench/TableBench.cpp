// Reading the tables of the built game.dat at 240x320, kind by kind, as the game reads them: the plain text
// tables, the image tables, the brick game's rounds, the maze maps and the ladders game's levels, each kind
// whole; and the line reader alone over the lines of text of the first two. The figure kept is callgrind's
// count of instructions (docs/performance.md): each kind's reading is a function of its own, `measured...`,
// called once an iteration after a first reading outside it.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "GameSetup.h"
#include "core/io/D7zipInputStream.h"
#include "core/io/DByteArrayInputStream.h"
#include "gamelib/GameImage.h"
#include "gamelib/GameLib.h"
#include "gamelib/TableLines.h"
#include "gamelib/TextTable.h"
#include "games/bounce/Bounce.h"
#include "games/bounce/BounceData.h"
#include "games/climber/Climber.h"
#include "games/gobbler/MapRows.h"

namespace {

using gamelib::GameLib;
using nuv::lang::DbyteArray;
using nuv::lang::DbyteArrayPtr;

constexpr const char16_t* kPlainTables[] = {u"graphics/240x320.dat",
                                            u"data/keys.txt",
                                            u"graphics/240x320/bnc/anim.txt",
                                            u"graphics/240x320/clmb/anim.txt",
                                            u"graphics/240x320/gob/gobbler_anim.txt",
                                            u"graphics/240x320/swm/anim.txt",
                                            u"data/cy/anim.txt"};
constexpr const char16_t* kImageSets[] = {u"menu/icons", u"bnc/all", u"bur/all", u"clmb/all", u"cy/all",
                                          u"gob/all",    u"rck/all", u"swm/all", u"tanks/all"};
constexpr int kMazeMaps = 13;

DbyteArrayPtr bytesOf(const std::u16string& name) {
  nuv::io::DInputStreamPtr in = nuv::io::D7zipInputStream::open(name.c_str());
  std::string bytes;
  for (int32_t b = in->read(); b >= 0; b = in->read()) bytes.push_back(static_cast<char>(b));
  in->close();
  DbyteArrayPtr array = new DbyteArray(static_cast<int32_t>(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i) (*array)[static_cast<int32_t>(i)] = static_cast<int8_t>(bytes[i]);
  return array;
}

std::vector<DbyteArrayPtr> bytesOf(const std::vector<std::u16string>& names) {
  std::vector<DbyteArrayPtr> all;
  for (const std::u16string& name : names) all.push_back(bytesOf(name));
  return all;
}

std::vector<std::u16string> plainTables() { return {std::begin(kPlainTables), std::end(kPlainTables)}; }

std::vector<std::u16string> imageTables() {
  std::vector<std::u16string> names;
  for (const char16_t* set : kImageSets) names.push_back(u"graphics/240x320/" + std::u16string(set) + u".txt");
  return names;
}

std::vector<std::u16string> mazeMaps() {
  std::vector<std::u16string> names;
  for (int n = 0; n < kMazeMaps; ++n) {
    const std::string digits = (n < 10 ? "0" : "") + std::to_string(n);
    names.push_back(u"data/gob/maps/map" + std::u16string(digits.begin(), digits.end()) + u".txt");
  }
  return names;
}

nuv::io::DInputStreamPtr streamOf(const DbyteArrayPtr& bytes) { return new nuv::io::DByteArrayInputStream(bytes); }

// The game library started; in it the kind's reading once outside the count, then once an iteration through
// `measured`.
template <class Reading>
void run(benchmark::State& state, Reading reading) {
  benchsetup::useGameData(240, 320);
  {
    benchsetup::StartedGameLib library;
    if (!library.started) {
      state.SkipWithError(benchsetup::StartedGameLib::kNotStarted);
    } else {
      reading(state);
    }
  }
  benchsetup::useScreen(240, 320);
}

using BytesReading = void (*)(const std::vector<DbyteArrayPtr>&);

// A kind read from the bytes of its entries.
void runOnBytes(benchmark::State& state, const std::vector<std::u16string>& names, BytesReading read,
                BytesReading measured) {
  run(state, [&](benchmark::State& s) {
    const std::vector<DbyteArrayPtr> bytes = bytesOf(names);
    read(bytes);
    for (auto _ : s) measured(bytes);
  });
}

// A kind a game reads, the game set up as its screen.
template <class Game>
void runInGame(benchmark::State& state, void (*read)(), void (*measured)()) {
  run(state, [&](benchmark::State& s) {
    nuv::lang::DPtr<Game> game = new Game();
    GameLib::currentScreen = game;
    game->init();
    read();
    for (auto _ : s) measured();
    game->leave();
    GameLib::currentScreen = nullptr;
  });
}

[[gnu::noinline]] void readTextLines(const std::vector<DbyteArrayPtr>& tables) {
  for (const DbyteArrayPtr& bytes : tables) {
    gamelib::TableLines lines(*streamOf(bytes), u"the table's");
    lines.refuseNonText();
    for (std::string_view line; lines.next(line);) benchmark::DoNotOptimize(line.data());
  }
}
[[gnu::noinline]] void measuredTextLines(const std::vector<DbyteArrayPtr>& tables) { readTextLines(tables); }

void BM_TextLines(benchmark::State& state) {
  std::vector<std::u16string> tables = plainTables();
  for (const std::u16string& name : imageTables()) tables.push_back(name);
  runOnBytes(state, tables, readTextLines, measuredTextLines);
}
BENCHMARK(BM_TextLines)->Unit(benchmark::kMicrosecond);

[[gnu::noinline]] void readPlainTables(const std::vector<DbyteArrayPtr>& tables) {
  for (const DbyteArrayPtr& bytes : tables) gamelib::TextTable::parse(streamOf(bytes), false);
}
[[gnu::noinline]] void measuredPlainTables(const std::vector<DbyteArrayPtr>& tables) { readPlainTables(tables); }

void BM_PlainTextTables(benchmark::State& state) {
  runOnBytes(state, plainTables(), readPlainTables, measuredPlainTables);
}
BENCHMARK(BM_PlainTextTables)->Unit(benchmark::kMicrosecond);

// Each load also finds the entry, decodes it (GameLib::loadFile), its atlas (GameLib::requireImage) and tests
// the rectangles (GameImage::checkRectangles): callgrind leaves those out.
[[gnu::noinline]] void readImageTables() {
  for (const char16_t* set : kImageSets) gamelib::GameImage::loadImageTable(set);
}
[[gnu::noinline]] void measuredImageTables() { readImageTables(); }

void BM_ImageTables(benchmark::State& state) {
  run(state, [](benchmark::State& s) {
    readImageTables();
    for (auto _ : s) measuredImageTables();
  });
}
BENCHMARK(BM_ImageTables)->Unit(benchmark::kMillisecond);

// Each round also decodes its entry and draws the field (BrickList::drawBackground, Brick::draw,
// DGraphics::drawImageOpaque): callgrind leaves those out.
[[gnu::noinline]] void readBrickRounds() {
  for (int32_t round = 1; round <= bounce::data::kRounds; ++round) bounce::brickList->loadRound(round);
}
[[gnu::noinline]] void measuredBrickRounds() { readBrickRounds(); }

void BM_BrickRounds(benchmark::State& state) { runInGame<bounce::Bounce>(state, readBrickRounds, measuredBrickRounds); }
BENCHMARK(BM_BrickRounds)->Unit(benchmark::kMillisecond);

[[gnu::noinline]] void readMazeMaps(const std::vector<DbyteArrayPtr>& maps) {
  for (const DbyteArrayPtr& bytes : maps) {
    gobbler::MapRows rows(*streamOf(bytes), u"data/gob/maps/map.txt", 0);
    for (std::string_view cells; rows.next(cells);) benchmark::DoNotOptimize(cells.data());
  }
}
[[gnu::noinline]] void measuredMazeMaps(const std::vector<DbyteArrayPtr>& maps) { readMazeMaps(maps); }

void BM_MazeMaps(benchmark::State& state) { runOnBytes(state, mazeMaps(), readMazeMaps, measuredMazeMaps); }
BENCHMARK(BM_MazeMaps)->Unit(benchmark::kMicrosecond);

// Each level also decodes its entry and draws the view (Climber::redrawColumns): callgrind leaves those out.
// The first reading reaches every level, so that no later one stores the highest.
[[gnu::noinline]] void readLaddersLevels() {
  for (int32_t level = 1; level <= climber::levelCount; ++level)
    benchmark::DoNotOptimize(climber::Climber::loadLevel(level));
}
[[gnu::noinline]] void measuredLaddersLevels() { readLaddersLevels(); }

void BM_LaddersLevels(benchmark::State& state) {
  runInGame<climber::Climber>(state, readLaddersLevels, measuredLaddersLevels);
}
BENCHMARK(BM_LaddersLevels)->Unit(benchmark::kMillisecond);

}  // namespace

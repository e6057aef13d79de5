// The brick field: cell geometry fitted to the screen, the round files, and the prepared picture of
// background, walls and bricks that play draws from.
#include "games/bounce/BrickList.h"

#include "core/lang/DMath.h"
#include "core/lang/DStringBuffer.h"
#include "gamelib/GameApi.h"
#include "gamelib/GameLib.h"
#include "gamelib/ResourceDamage.h"
#include "gamelib/TableLines.h"
#include "games/bounce/Bounce.h"

namespace bounce {

using namespace gamelib::api;

namespace {

// The screen width whose columns overlap.
constexpr int32_t kNarrowScreenWidth = 208;
// On the narrow screen each column starts 2 pixels before the previous one ends, so neighbouring
// bricks overlap.
constexpr int32_t kNarrowGap = -2;
// Limits for top when a short screen pulls the field up; a negative top lets the first row start
// above the screen edge.
constexpr int32_t kTopMin = -2;
constexpr int32_t kTopMax = 7;
// The gap under the paddle when the screen leaves room, and its upper limit when it does not.
constexpr int32_t kBottomGapMax = 12;
// A brick's power-up is drawn from 1..kBonusDraw; draws above the last power-up kind give none.
constexpr int32_t kBonusDraw = 16;
// Draws 1..kBonusKinds give that power-up; the rest of 1..kBonusDraw give none.
constexpr int32_t kBonusKinds = data::kBonusKinds;

// What one round-file letter puts in its cell: the brick kind and its hits.
struct LetterKind {
  int32_t kind;
  int32_t value;
};
// By the letter's index in the round files' alphabet.
constexpr LetterKind kLetterKinds[] = {{1, 2}, {2, 3}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {1, 2}, {9, 5}};

GameImagePtr image(DStringPtr name) { return GameImage::create(name); }

// One picture per name, with the suffix (a turn or a mirror) added; a null name leaves its place empty.
template <size_t N>
GameImageArrayPtr imageList(const char16_t* const (&names)[N], const char16_t* suffix = u"") {
  GameImageArrayPtr list = new GameImageArray(static_cast<int32_t>(N));
  for (size_t i = 0; i < N; ++i) {
    if (names[i] != nullptr) (*list)[static_cast<int32_t>(i)] = image(DStringPtr(names[i]) + suffix);
  }
  return list;
}

int32_t heightOf(const GameImagePtr& picture) { return picture.isNull() ? 0 : picture->h; }
int32_t widthOf(const GameImagePtr& picture) { return picture.isNull() ? 0 : picture->w; }

// The reason's format takes up to two numbers.
[[noreturn]] void badRoundFile(const char16_t* why, int32_t first, int32_t second = 0) {
  throw new DExceptionBase(ExceptionCode::IOException, why, first, second);
}

}  // namespace

// Pictures load first because the cell size and the field's top come from them. Without the paddle
// or the first ball, the field takes the largest gap and leaves no room for a ball.
BrickList::BrickList() {
  cellGapX = GameLib::screenWidth == kNarrowScreenWidth ? kNarrowGap : 0;
  wallImages = imageList(data::kWalls);
  wallImagesRight = imageList(data::kWalls, u"_mr");
  topWallImage = image(DStringPtr(data::kWalls[0]) + u"_dn");
  kindImages = imageList(data::kKindBricks);
  twoHitImages = imageList(data::kTwoHitBricks);
  threeHitImages = imageList(data::kThreeHitBricks);
  quarterImages = imageList(data::kQuarterBricks);
  animations = new AnimationArray(4);
  (*animations)[Brick::ANIM_DISAPPEAR] = loadAnimation(data::kBrickDisappear);
  (*animations)[Brick::ANIM_APPEAR] = loadAnimation(data::kBrickAppear);
  (*animations)[Brick::ANIM_SPARK] = loadAnimation(data::kSpark);
  (*animations)[Brick::ANIM_DETONATION] = loadAnimation(data::kDetonation);

  remaining = 0;
  score = 0;
  fieldLeft = 0;
  round = 0;
  // The field starts below the height of the top wall's corner piece.
  top = heightOf((*wallImages)[3]);

  GameImagePtr flash = (*kindImages)[0];
  // Example: a 176-pixel screen, a 12-pixel flash picture, 14 columns and no gap give cells 13
  // wide and a field of 182; that exceeds 178, so cells drop to 12, the field to 168, and
  // fieldLeft becomes (176 - 168) >> 1 = 4. fieldLeft is still 0 in the test.
  cellWidth = flash->w + 1;
  fieldWidth = (cellWidth + cellGapX) * fieldColumns;
  if (fieldWidth + 2 * fieldLeft > GameLib::screenWidth + 2) {
    --cellWidth;
    fieldWidth -= fieldColumns;
  }
  fieldLeft = (GameLib::screenWidth - fieldWidth) >> 1;

  int32_t bottomGap = platform.isNull() ? kBottomGapMax : platform->bottomGap;
  cellHeight = flash->h + 1;
  fieldHeight = (cellHeight + cellGapY) * fieldRows;
  if (fieldHeight + bottomGap + top > GameLib::screenHeight + 2) {
    --cellHeight;
    fieldHeight -= fieldRows;
  }

  // Room below the field for the paddle and a ball on it: short screens pull the field up.
  int32_t r = 0;
  // r stays 0 without the game or its first ball.
  if (!instance.isNull() && !instance->balls.isNull() && !(*instance->balls)[0].isNull()) {
    r = (*instance->balls)[0]->radius;
  }
  int32_t ph = platform.isNull() ? 0 : platform->height;
  int32_t h = GameLib::screenHeight;
  // Example: h 140, r 3, paddle 5, field 120, top 8 and gap 12 sum to 151; then top = max(-2,
  // min(7, -3)) = -2 and the gap = min(12, 140 - 6 - 5 - 120 + 2) = 11, which the paddle also
  // takes and reset then places it by.
  if (bottomGap + 2 * r + ph + fieldHeight + top > h) {
    top = nuv::lang::DMath::max(kTopMin, nuv::lang::DMath::min(kTopMax, h - 2 * r - fieldHeight - bottomGap - ph));
    bottomGap = nuv::lang::DMath::min(kBottomGapMax, h - 2 * r - ph - fieldHeight - top);
    if (!platform.isNull()) platform->bottomGap = bottomGap;
  }

  // Each brick keeps its cell's top-left corner, stepping cellWidth + cellGapX across and
  // cellHeight + cellGapY down.
  bricks = new BrickArray2d(fieldRows, fieldColumns);
  int32_t rowY = top;
  for (int32_t row = 0; row < fieldRows; ++row, rowY += cellHeight + cellGapY) {
    int32_t columnX = fieldLeft;
    for (int32_t column = 0; column < fieldColumns; ++column, columnX += cellWidth + cellGapX) {
      (*bricks)[row][column] = new Brick(columnX, rowY, column, row);
    }
  }

  fieldWidth = (cellWidth + cellGapX) * fieldColumns;
  fieldHeight = (cellHeight + cellGapY) * fieldRows;
  // background holds the backdrop and walls, picture holds the background plus bricks; both are
  // screen-sized and drawn through their own graphics.
  background = DImage::createMutableImage(GameLib::screenWidth, GameLib::screenHeight);
  picture = DImage::createMutableImage(GameLib::screenWidth, GameLib::screenHeight);
  backgroundGraphics = background->getGraphics();
  pictureGraphics = picture->getGraphics();
}

BrickList::~BrickList() {
  bricks = nullptr;
  pictureGraphics = nullptr;
  backgroundGraphics = nullptr;
  picture = nullptr;
  background = nullptr;
  backImage = nullptr;
  wallImages = nullptr;
  wallImagesRight = nullptr;
  topWallImage = nullptr;
  kindImages = nullptr;
  twoHitImages = nullptr;
  threeHitImages = nullptr;
  quarterImages = nullptr;
  animations = nullptr;
}

// Truncation toward zero maps a pixel less than one step left of the field to column 0 as well.
int32_t BrickList::columnAt(int32_t px) { return (px - fieldLeft) / (cellWidth + cellGapX); }

int32_t BrickList::rowAt(int32_t py) { return (py - top) / (cellHeight + cellGapY); }

// Example: top 8, cellHeight 7 and no gap give row 2 a top of (8 + 14) * 16 = 352. rowBottom is
// the next row's top, so a gap between rows belongs to the upper row.
int32_t BrickList::rowTop(int32_t row) { return (top + (cellHeight + cellGapY) * row) * 16; }

int32_t BrickList::rowBottom(int32_t row) { return rowTop(row + 1); }

int32_t BrickList::columnLeft(int32_t column) { return (fieldLeft + (cellWidth + cellGapX) * column) * 16; }

int32_t BrickList::columnRight(int32_t column) { return columnLeft(column + 1); }

Brick* BrickList::brickAt(int32_t column, int32_t row) {
  if (column < 0 || column >= fieldColumns || row < 0 || row >= fieldRows) return nullptr;
  return (*bricks)[row][column].get();
}

// Only the same row's left and right neighbours; the target goes to the picture and back to the
// screen.
void BrickList::redrawNeighbours(int32_t column, int32_t row) {
  GameImage::graphics = pictureGraphics;
  for (int32_t c : {column - 1, column + 1}) {
    if (Brick* neighbour = brickAt(c, row)) neighbour->draw();
  }
  GameImage::graphics = GameLib::graphics;
}

// A round below 10 gets a leading zero: 7 gives "07", 12 gives "12".
DStringPtr BrickList::roundFileName(int32_t round) {
  return (DStringPtr(data::kRoundPrefix) + (round < 10 ? u"0" : u"") + round) + data::kRoundSuffix;
}

// After reading, the round number, background, picture, bricks, count and power-ups are set anew
// in that order, then the respawn sound plays.
void BrickList::loadRound(int32_t newRound) {
  nuv::io::DInputStreamPtr stream = GameLib::loadFile(roundFileName(newRound));
  if (stream.isNull()) {
    throw new DExceptionBase(ExceptionCode::IOException, u"round %d: no round file", newRound);
  }
  nuv::lang::DStringArrayPtr lines = new nuv::lang::DStringArray(fieldRows);
  // Every row is read before the field changes: a damaged one is reported and leaves the field as it was.
  gamelib::ResourceDamage::reading(roundFileName(newRound), [&] {
    gamelib::TableLines file(*stream, u"the round's");
    file.endAfterLine(fieldRows);
    std::string_view line;
    for (int32_t row = 0; row < fieldRows; ++row) {
      // A file that ends early is reported with how many rows it had.
      if (!file.next(line)) badRoundFile(u"the round has %d rows, %d are needed", row, fieldRows);
      if (static_cast<int32_t>(line.size()) < fieldColumns)
        badRoundFile(u"line %d is shorter than a row", file.number());
      (*lines)[row] = gamelib::TableLines::text(line);
    }
    // The round is its first rows: lines after them are neither read nor judged.
  });
  stream->close();

  // Reached only when every row was read.
  round = newRound;
  drawBackground();
  remaining = 0;
  GameImage::graphics = pictureGraphics;
  pictureGraphics->setClip(0, 0, GameLib::screenWidth, GameLib::screenHeight);
  // The picture restarts from the background, which wipes every brick of the last round at once.
  pictureGraphics->drawImageOpaque(background, 0, 0, DGraphics::TOP_LEFT);
  for (int32_t row = 0; row < fieldRows; ++row) {
    DStringPtr line = (*lines)[row];
    for (int32_t column = 0; column < fieldColumns; ++column) {
      Brick& brick = *brickAt(column, row);
      int32_t letter = levelLetters->indexOf(line->charAt(column));
      // A character missing from levelLetters gives an empty cell.
      LetterKind cell = letter < 0 ? LetterKind{0, 0} : kLetterKinds[letter];
      brick.setKind(cell.kind, cell.value);
      // remaining is the total of hits the player must land; regenerating and indestructible
      // bricks are left out.
      if (cell.kind != Brick::KIND_REGENERATING && cell.kind != Brick::KIND_INDESTRUCTIBLE) remaining += cell.value;
      // Animations from the last round are dropped so no passing state carries over.
      brick.animation = nullptr;
      // A power-up a brick never released stays with the round it was drawn for.
      brick.bonus = 0;
      brick.draw();
    }
  }
  GameImage::graphics = GameLib::graphics;

  for (int32_t row = 0; row < fieldRows; ++row) {
    for (int32_t column = 0; column < fieldColumns; ++column) {
      Brick& brick = *brickAt(column, row);
      // Only bricks that can be destroyed for good draw a power-up.
      if (brick.kind == Brick::KIND_EMPTY || brick.kind == Brick::KIND_REGENERATING ||
          brick.kind == Brick::KIND_INDESTRUCTIBLE) {
        continue;
      }
      int32_t draw = randomInRange(1, kBonusDraw);
      if (draw <= kBonusKinds) brick.bonus = draw;
    }
  }
  playSound(SOUND_RESPAWN);
}

// The per-frame pass: each non-empty brick paints its animation and advances its state.
void BrickList::forEachBrick() {
  for (int32_t row = 0; row < fieldRows; ++row) {
    for (int32_t column = 0; column < fieldColumns; ++column) {
      Brick& brick = *brickAt(column, row);
      if (brick.kind != Brick::KIND_EMPTY) brick.paintAnimation();
    }
  }
}

// Paints into the background image only; loadRound copies it into the picture. The backdrop cycles
// with the round: with 4 backgrounds, round 5 gives (5 - 1) % 4 + 1 = 1.
void BrickList::drawBackground() {
  GameImage::graphics = backgroundGraphics;
  DGraphics& g = *backgroundGraphics;
  const int32_t w = GameLib::screenWidth;
  const int32_t h = GameLib::screenHeight;
  // A background that is not there leaves the one before.
  gamelib::ResourceDamage::skipMissing(ExceptionCode::Exception, [&] {
    nuv::microedition::lcdui::DImagePtr loaded =
        GameLib::loadImage(DStringPtr(data::kBackgroundPrefix) + ((round - 1) % data::kBackgrounds + 1));
    if (!loaded.isNull()) backImage = loaded;
  });
  if (!backImage.isNull()) {
    g.setClip(0, 0, w, h);
    g.drawImage(backImage, w / 2, 0, DGraphics::TOP_CENTRE);
  }

  // wallImages[3] is the top corner; side pieces cycle through entries 0, 1 and 2 from the top
  // down.
  GameImagePtr corner = (*wallImages)[3];
  GameImagePtr side = (*wallImages)[0];
  const int32_t w3 = widthOf(corner);
  const int32_t left = fieldLeft - w3;
  const int32_t right = fieldLeft + fieldWidth;
  g.setClip(left, 0, w3 + right, h);

  // tiles + 1 top-wall tiles cover fieldWidth, their spare length spread as overlap between them.
  // Example: field 168 and tile 20 give tiles 8 and overlap 9 * 20 - 168 = 12, tile i at fieldLeft
  // + 20i - 12i / 9; a tile of 21 fits exactly, so the overlap of 21 is dropped and 8 tiles are
  // drawn.
  const int32_t tileWidth = widthOf(topWallImage);
  int32_t tiles = tileWidth > 0 ? fieldWidth / tileWidth : 0;
  int32_t overlap = (tiles + 1) * tileWidth - fieldWidth;
  if (overlap == tileWidth) {
    --tiles;
    overlap = 0;
  }

  const int32_t sideHeight = heightOf(side);
  int32_t y = 0;
  int32_t pieces = 0;
  // A field pulled above the corner's height gets no corners or top wall; its side pieces start at
  // y 0.
  if (top < heightOf(corner)) {
    pieces = sideHeight > 0 ? h / sideHeight : 0;
  } else {
    if (!corner.isNull()) corner->paint(left, 0);
    if (!(*wallImagesRight)[3].isNull()) (*wallImagesRight)[3]->paint(right, 0);
    y = heightOf(corner);
    pieces = sideHeight > 0 ? (h - y) / sideHeight : 0;
  }
  // pieces + 1 pieces are drawn so the last, partial one reaches the screen bottom.
  for (int32_t i = 0; i <= pieces && sideHeight > 0; ++i, y += sideHeight) {
    GameImagePtr leftPiece = (*wallImages)[i % 3];
    GameImagePtr rightPiece = (*wallImagesRight)[i % 3];
    if (!leftPiece.isNull()) leftPiece->paint(left, y);
    if (!rightPiece.isNull()) rightPiece->paint(right, y);
  }
  if (top >= heightOf(corner) && tileWidth > 0) {
    for (int32_t i = 0; i <= tiles; ++i) {
      topWallImage->paint(fieldLeft + i * tileWidth - (i * overlap) / (tiles + 1), 0);
    }
  }
  // Restores the full clip and the screen target for later drawing.
  g.setClip(0, 0, w, h);
  GameImage::graphics = GameLib::graphics;
}

}  // namespace bounce

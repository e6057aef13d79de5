// The player: contacts, eating, steering, moving, its pictures and the score.
#include "games/gobbler/GobblerBase.h"

#include <cstdlib>

#include "gamelib/GameApi.h"
#include "games/gobbler/Gobbler.h"
#include "games/gobbler/GobblerGame.h"
#include "games/gobbler/GobblerGlobals.h"
#include "games/gobbler/MazeDrawing.h"
#include "games/gobbler/Movement.h"

namespace gobbler {

namespace {

// The player starts at cell (10, 10) in pixels, until setPosition places it at the map's start.
constexpr int32_t kStartCells = 10;
// Fruit points by kind 1 to 7: in the fruit mode, and in the others.
constexpr int32_t kFruitModePoints[data::kFruitKinds] = {200, 400, 800, 200, 400, 800, 200};
// Indexed by kind - 1 after meetFruit clamps the kind, so kind 3 outside the fruit mode scores
// 1000.
constexpr int32_t kFruitPoints[data::kFruitKinds] = {400, 800, 1000, 2000, 3000, 4000, 5000};
// Steps of fright per level below 20, at least one.
constexpr int32_t kFrightFactor = 10;
// Fright lasts kFrightFactor * (kFrightLevels - level) steps: level 5 gives 150, and level 20 or
// above falls to the floor of 1.
constexpr int32_t kFrightLevels = 20;
// Offsets into a direction's four pictures by mouth phase: 0..2, 3..5, 6..8, 9..11.
constexpr int32_t kMouthOffsets[4] = {2, 1, 0, 3};
// Picture offset comes from mouthPhase / 3. Advancing by 2 while moving, phases 0, 2, 4, 6, 8 and
// 10 pick offsets 2, 2, 1, 0, 0 and 3.
constexpr int32_t kPhasesPerPicture = 3;
constexpr int32_t kMouthAdvance = 2;

int32_t frameCount(const gamelib::AnimationPtr& animation) { return animation->frames->length; }

gamelib::GameImagePtr frameOf(const gamelib::AnimationPtr& animation, int32_t index) {
  // The index must lie in 0..frameCount - 1. The death and change counters run from frameCount
  // down to 1, so count - counter stays in range.
  return (*animation->frames)[index];
}

// The first picture of a direction's four.
int32_t directionBase(const vector_3d& d) {
  if (d.x == 1) return 0;
  if (d.x == -1) return 4;
  if (d.y == -1) return 8;
  if (d.y == 1) return 12;
  return 0;
}

}  // namespace

// lastCell (-1, -1) means no cell seen yet, so the first update skips enterCell until steer
// records a real cell.
GobblerBase::GobblerBase()
    : bounds(new rectangle(0, 0, 0, 0)),
      position(new vector_3d(kStartCells * cellWidth, kStartCells * cellHeight)),
      direction(new vector_3d(-1, 0)),
      lastCell(new point(-1, -1)),
      nextPosition(new vector_3d(0, 0)),
      lastPosition(new vector_3d(0, 0)),
      cell(new point(0, 0)),
      wantedDirection(new vector_3d(0, 0)) {
  if (!playerImages.isNull()) frame = (*playerImages)[0];
}

GobblerBase::~GobblerBase() {
  wantedDirection = nullptr;
  cell = nullptr;
  lastPosition = nullptr;
  nextPosition = nullptr;
  lastCell = nullptr;
  direction = nullptr;
  position = nullptr;
  overlay = nullptr;
  frame = nullptr;
  bounds = nullptr;
}

void GobblerBase::draw(int32_t offsetX, int32_t offsetY) {
  // position is the top-left of a cell-sized box, so half a cell is added to centre the pictures:
  // with 9-pixel cells that is 4.
  const int32_t x = position->x + offsetX + (cellWidth >> 1), y = position->y + offsetY + (cellHeight >> 1);
  if (!frame.isNull()) paintImageCentred(frame, x, y);
  if (!overlay.isNull()) paintImageCentred(overlay, x, y);
}

void GobblerBase::setPosition(int32_t x, int32_t y) { movement::place(*position, *bounds, x, y); }

pointPtr GobblerBase::currentCell() {
  pointPtr p = new point(0, 0);
  movement::cellUnderCentre(*position, *p);
  return p;
}

bool GobblerBase::isNear(vector_3dPtr other) {
  // Strictly under half a cell on both axes: with 9-pixel cells, a gap of 3 pixels counts and 4
  // does not.
  return std::abs(position->x - other->x) < cellWidth / 2 && std::abs(position->y - other->y) < cellHeight / 2;
}

void GobblerBase::addScore(int32_t points) {
  const int32_t before = score;
  score = gamelib::addPoints(score, points);
  // One extra life per call, even if a single large addition crosses two multiples of
  // kExtraLifeEvery.
  if (score / kExtraLifeEvery != before / kExtraLifeEvery) {
    playSound(GobblerGame::SND_EXTRA_LIFE);
    ++lives;
  }
  for (int32_t i = 0; i < data::kPopupCount; ++i) {
    // Each pop-up whose value matches gets a new sprite at the player, replacing the one in that
    // slot.
    if (data::kPopupPoints[i] == points) (*sprites)[i] = new SpriteBase(i, position);
  }
}

// The order matters. A contact that kills ends the step before moving, and the cell is read before
// steering so enterCell sees the cell just reached.
void GobblerBase::update() {
  if (deathCounter > 0) {
    frame = frameOf(deathAnimation, frameCount(deathAnimation) - deathCounter);
    // A new player may take this one's place: nothing of it is used after this.
    if (--deathCounter == 0) GobblerGame::loseLife();
    return;
  }
  // The hunt mode sets INT_MAX, so there it never reaches 0 in practice.
  if (frightTimer != 0) --frightTimer;
  meetFruit();
  if (meetChasers()) return;
  movement::cellUnderCentre(*position, *cell);
  // steer stores the cell on every update, so enterCell runs once per change of cell.
  if (!lastCell->sameAs(-1, -1) && !lastCell->sameAs(cell->x, cell->y)) enterCell();
  steer();
  step(nextPosition, wantedDirection, lastPosition);
  setDirection(wantedDirection);
  showChange();
}

void GobblerBase::meetFruit() {
  if (fruit.isNull() || !isNear(fruit->position)) return;
  // Any kind outside 1..kFruitKinds counts as the last kind.
  const int32_t kind = fruit->kind >= 1 && fruit->kind <= data::kFruitKinds ? fruit->kind : data::kFruitKinds;
  const bool fruitMode = gameMode == GobblerGame::MODE_FRUIT;
  ++fruitsEaten;
  addScore(fruitMode ? kFruitModePoints[kind - 1] : kFruitPoints[kind - 1]);
  fruit = nullptr;
  fruitTimer = GobblerGame::fruitDelay();
  playSound(GobblerGame::SND_EAT_FRUIT);
}

bool GobblerBase::meetChasers() {
  for (SpookyBase* c : {chaser1.get(), chaser2.get(), chaser3.get(), chaser4.get()}) {
    SpookyBasePtr chaser = c;
    // Chasers that are only eyes are harmless and cannot be eaten again.
    if (!isNear(chaser->position) || chaser->eyes) continue;
    if (chaser->frightened && gameMode == GobblerGame::MODE_KILL) ++chasersEaten;
    // A bold chaser kills unless the player is invulnerable. In that case it is eaten like a
    // frightened one, and the chasers after it in the loop are not checked.
    if (!chaser->frightened && !invulnerable) {
      playSound(GobblerGame::SND_DIE);
      deathCounter = frameCount(deathAnimation);
      GobblerGame::playerCaught();
      return true;
    }
    chaser->eyes = true;
    chaser->frightened = false;
    addScore(chaserValue);
    // Each chaser eaten doubles the next one's value (v, then 2v, then 4v) until a power dot
    // resets it.
    chaserValue = gamelib::addPoints(chaserValue, chaserValue);
    playSound(GobblerGame::SND_EAT_CHASER);
  }
  return false;
}

void GobblerBase::clearCellPicture() {
  // The shared graphics target is redirected to the maze picture and must be restored, or later
  // painting would land in the maze.
  nuv::microedition::lcdui::DGraphicsPtr target = gamelib::GameImage::graphics;
  gamelib::GameImage::graphics = MapBase::mazeImage->getGraphics();
  paintImageAt((*MapBase::tileImages)[0][tileStyle], cell->x * cellWidth, cell->y * cellHeight);
  gamelib::GameImage::graphics = target;
}

void GobblerBase::enterCell() {
  CellBasePtr here = map->cellAt(cell);
  if (here->content == CellBase::PORTAL) {
    int32_t x = 0, y = 0;
    // Without a partner before the border the figure stays where it is.
    if (movement::portalExit(*map, *cell, *direction, x, y)) {
      cell->set(x, y);
      // The figure is put half a cell back against its direction. Moving right to exit cell (3, 5)
      // with 9-pixel cells gives (23, 45).
      setPosition(x * cellWidth - (cellWidth / 2) * direction->x, y * cellHeight - (cellHeight / 2) * direction->y);
      here = map->cellAt(cell);
    }
  }
  // cellAt may return null, for example outside the grid, and then there is nothing to eat.
  if (here.isNull()) return;
  if (here->content == CellBase::DOT) {
    addScore(kDotPoints);
    here->content = CellBase::EMPTY;
    clearCellPicture();
    --map->dotCount;
    playSound(GobblerGame::SND_EAT_DOT);
  } else if (here->content == CellBase::POWER_DOT) {
    addScore(kPowerDotPoints);
    here->content = CellBase::EMPTY;
    clearCellPicture();
    --map->dotCount;
    frightTimer = kFrightFactor * (kFrightLevels - levelNumber());
    if (frightTimer < 1) frightTimer = 1;
    // Starts the change overlay, which showChange counts down.
    changeCounter = frameCount(changeAnimation);
    chaserValue = kFirstChaserPoints;
    for (SpookyBase* c : {chaser1.get(), chaser2.get(), chaser3.get(), chaser4.get()}) {
      SpookyBasePtr chaser = c;
      // Eyes stay eyes. Every other chaser turns frightened.
      if (!chaser->eyes) chaser->frightened = true;
    }
    playSound(GobblerGame::SND_EAT_POWER_DOT);
  }
}

void GobblerBase::steer() {
  // By default the current direction is kept, so a blocked or absent request leaves the player
  // going straight on.
  wantedDirection->set(direction->x, direction->y);
  // Doors never open for the player.
  auto passable = [&](int32_t dx, int32_t dy) {
    CellBasePtr n = map->cellAt(cell->x + dx, cell->y + dy);
    return !n.isNull() && n->kind == CellBase::OPEN && n->content != CellBase::DOOR;
  };
  lastCell->set(cell->x, cell->y);
  const int32_t wanted = Gobbler::requestedDirection();
  if (wanted == Gobbler::DIR_LEFT && passable(-1, 0)) {
    if (!direction->sameAs(-1, 0)) wantedDirection->set(-1, 0);
  } else if (wanted == Gobbler::DIR_RIGHT && passable(1, 0)) {
    if (!direction->sameAs(1, 0)) wantedDirection->set(1, 0);
  } else if (wanted == Gobbler::DIR_UP && passable(0, -1)) {
    if (!direction->sameAs(0, -1)) wantedDirection->set(0, -1);
  } else if ((wanted == Gobbler::DIR_DOWN || wanted == Gobbler::DIR_FIRE) && passable(0, 1) &&
             !direction->sameAs(0, 1)) {
    wantedDirection->set(0, 1);
  }
}

void GobblerBase::step(vector_3dPtr next, vector_3dPtr dir, vector_3dPtr last) {
  moving = true;
  // If the wanted direction is blocked, it retries once with the current direction. The second
  // call cannot recurse, because dir then equals direction.
  if (movement::slide(*map, *position, bounds, *next, *dir, *last, playerSpeed, true)) return;
  moving = false;
  if (dir->sameAs(direction->x, direction->y)) return;
  // dir is overwritten here, so setDirection keeps the current direction after a blocked turn.
  dir->set(direction->x, direction->y);
  step(next, dir, last);
}

void GobblerBase::setDirection(vector_3dPtr newDirection) {
  // A turn restarts the mouth from phase 0.
  if (!newDirection->sameAs(direction->x, direction->y)) mouthPhase = 0;
  direction->set(newDirection->x, newDirection->y);
  mouthPhase %= kMouthPhases;
  const int32_t index = directionBase(*direction) + kMouthOffsets[mouthPhase / kPhasesPerPicture];
  frame = frightTimer > 0 ? (*playerPowerImages)[index] : (*playerImages)[index];
  // Advanced after the picture is chosen, and only when slide moved the player.
  if (moving) mouthPhase += kMouthAdvance;
}

void GobblerBase::showChange() {
  if (changeCounter <= 0) return;
  // Early in the change only the animation shows.
  if (changeCounter > 2) frame = nullptr;
  overlay = frameOf(changeAnimation, frameCount(changeAnimation) - changeCounter);
  if (--changeCounter == 0) overlay = nullptr;
}

}  // namespace gobbler

// The entities of the river: their kinds, movement, collisions with the plane and its shots, the bridge
// that takes its road with it, their own shots, and their drawing.
#include "games/canyon/Entity.h"

#include <cstdlib>

#include "core/lang/DExceptionBase.h"
#include "gamelib/GameApi.h"
#include "games/canyon/CanyonGame.h"
#include "games/canyon/CanyonGlobals.h"

namespace canyon {

using gamelib::AnimationPtr;

namespace {

// Pixels a unit moves each time it moves: flyers and road units move every step, balloons and
// water units every third, so a fast helicopter covers 4 pixels per three steps.
constexpr int32_t kSlowSpeed = 2;
constexpr int32_t kFastSpeed = 4;
// Slow movers move every third step; balloons, helicopters and ships think about turning every 20th.
constexpr int32_t kStepsPerMove = 3;
constexpr int32_t kStepsPerTurn = 20;
// Percent chances, tested against percentRoll() once every kStepsPerTurn steps; on success the
// unit faces the plane, which may be the way it already faces.
constexpr int32_t kBalloonTurnChance = 30;
constexpr int32_t kWaterTurnChance = 20;
// Shooters fire every tenth step while their shot is free.
constexpr int32_t kStepsPerShot = 10;
// Fuel added each step the plane overlaps a depot, for as long as the fuel is below kFullFuel.
constexpr int32_t kRefuelPerStep = 10;

bool isBridge(int32_t type) { return type == data::CODE_BRIDGE; }

// One unit kind's fixed behaviour, read by the constructor through the object code.
struct Kind {
  int32_t speed;
  bool facingLeft;
  bool ground;      // drawn first: bridges and fuel depots
  bool sinks;       // blows up like something on the water
  bool holdsFrame;  // its animation in its flying direction stands still
};

// Shorthands for facingLeft in the table below.
constexpr bool L = true;
constexpr bool R = false;
// By object code.
constexpr Kind kKinds[data::kEntityCodes] = {
    {kSlowSpeed, L, true, false, false},                                        // bridge
    {kFastSpeed, L, false, false, true},  {kFastSpeed, L, false, false, true},  // enemy planes
    {kFastSpeed, R, false, false, true},  {kFastSpeed, R, false, false, true},
    {kSlowSpeed, L, false, false, false}, {kSlowSpeed, L, false, false, false},  // balloons
    {kSlowSpeed, L, false, false, false}, {kSlowSpeed, L, false, false, false},  // guns
    {kFastSpeed, R, false, false, false}, {kFastSpeed, R, false, false, false},  // helicopters
    {kFastSpeed, R, false, false, false}, {kSlowSpeed, R, false, true, false},
    {kSlowSpeed, R, false, true, false},                                         // ships
    {kSlowSpeed, L, false, false, false}, {kSlowSpeed, L, false, false, false},  // tanks
    {kSlowSpeed, L, false, false, false}, {kSlowSpeed, L, false, false, false},
    {kSlowSpeed, R, false, false, false}, {kSlowSpeed, R, false, false, false},
    {kSlowSpeed, R, false, false, false}, {kSlowSpeed, R, false, false, false},
    {kSlowSpeed, L, false, false, false}, {kSlowSpeed, L, false, false, false},  // trains
    {kSlowSpeed, L, true, false, false},                                         // fuel depot
};

}  // namespace

// Each rectangle spans x to x + w and y - h to y, with y its upper edge, since world y grows
// upward. Touching edges count: x1 = 0, w1 = 10 and x2 = 10 overlap.
bool rectsOverlap(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w1, int32_t h1, int32_t w2, int32_t h2) {
  return y1 - h1 <= y2 && y2 - h2 <= y1 && x2 <= x1 + w1 && x1 <= x2 + w2;
}

// Size comes from frame 0 of the left animation, so each code needs one. The left and right
// animations are shared by every unit of the code and its twins, so building a unit restarts them
// for all of them, and holdsFrame stops them for all of them.
Entity::Entity(int32_t type, int32_t x, int32_t y, int32_t screen)
    : type(type), startX(x), startY(y), x(x), y(y), screen(screen) {
  AnimationPtr left = (*leftAnimations)[type];
  AnimationPtr right = (*rightAnimations)[type];
  const gamelib::GameImagePtr first = (*left->frames)[0];
  width = first->w;
  height = first->h;
  const Kind& kind = kKinds[type];
  explosion = gamelib::Animation::runningOver(kind.sinks ? groundExplosion : airExplosion);
  left->restart();
  if (!right.isNull()) right->restart();
  speed = startSpeed = kind.speed;
  facingLeft = kind.facingLeft;
  if (kind.ground) layer = 0;
  if (kind.holdsFrame) {
    AnimationPtr flying = facingLeft ? left : right;
    if (!flying.isNull()) flying->running = false;
  }
}

void Entity::update() {
  switch (state) {
    case STATE_ALIVE: {
      // Codes outside these ranges, other than the bridge and the fuel depot, move as shooters;
      // the bridge and the depot never move.
      if (type >= data::CODE_PLANE_FIRST && type <= data::CODE_PLANE_LAST) {
        moveFlyer();
      } else if (type >= data::CODE_BALLOON_FIRST && type <= data::CODE_BALLOON_LAST) {
        moveBalloon();
      } else if (type >= data::CODE_HELICOPTER_FIRST && type <= data::CODE_SHIP_LAST) {
        moveOnWater();
      } else if (type != data::CODE_BRIDGE && type != data::CODE_FUEL) {
        moveShooter();
      }
      collideWithPlane();
      // Once blown up by the plane, a shot inside it has nothing more to destroy.
      if (state == STATE_ALIVE) takePlayerShots();
      // The bridge is in STATE_EXPLODING only on the step it blew up, so its road goes once.
      if (isBridge(type) && state == STATE_EXPLODING) blowUpRoad();
      break;
    }
    case STATE_EXPLODING:
      // The explosion ends once its last frame is showing.
      if (explosion->currentFrame >= explosion->frames->length - 1) state = STATE_GONE;
      break;
    case STATE_GONE:
      // Once the plane is above the wreck, its row becomes the checkpoint. Moving to STATE_PASSED
      // keeps this from happening again.
      if (isBridge(type) && y < planeY) {
        checkpointRow = rowsDrawn;
        state = STATE_PASSED;
      }
      break;
    default:
      break;
  }
  moveShot();
}

// Flyers wrap around the river: going right they come back in at -width, going left at riverWidth,
// with a sound on each left-going pass.
void Entity::moveFlyer() {
  if (!facingLeft) {
    x += speed;
    if (x >= riverWidth) x = -width;
    return;
  }
  x -= speed;
  if (x + width <= 0) {
    x = riverWidth;
    playSound(SOUND_ENEMY_FLY);
  }
}

void Entity::maybeTurn(int32_t percent) {
  if (++turnCounter < kStepsPerTurn) return;
  turnCounter = 0;
  if (percentRoll() < percent) facingLeft = planeX < x;
}

void Entity::moveBalloon() {
  ++stepCounter;
  maybeTurn(kBalloonTurnChance);
  if (stepCounter < kStepsPerMove) return;
  stepCounter = 0;
  edgeMove();
}

void Entity::moveOnWater() {
  ++stepCounter;
  maybeTurn(kWaterTurnChance);
  if (stepCounter < kStepsPerMove) return;
  stepCounter = 0;
  // The leading edge's pixel picks the terrain cell. With cellSize 16, x = 40 facing left tests
  // column 2; if it is not water the unit turns before it moves.
  const int32_t edge = facingLeft ? x : x + width - 1;
  if (!CanyonGame::isWater(CanyonGame::terrainAt(edge / cellSize, y / cellSize))) facingLeft = !facingLeft;
  edgeMove();
}

void Entity::moveShooter() {
  // turnCounter serves here as the shot clock. A shot is fired only when the unit's single shot is
  // free, or the tick is lost.
  if (++turnCounter >= kStepsPerShot) {
    turnCounter = 0;
    if (shotState == SHOT_FREE) {
      shotY = y;
      shotX = shotStartX = facingLeft ? x : x + width;
      shotStep = facingLeft ? -enemyShotStep : enemyShotStep;
      shotState = SHOT_FLYING;
      playSound(SOUND_SHOOT);
    }
  }
  // Off-road shooters never move, only fire.
  if (!onRoad) return;
  edgeMove();
  // Stopped by a broken bridge, it turns to face the plane.
  if (speed == 0) facingLeft = planeX < x;
}

void Entity::edgeMove() {
  if (!facingLeft) {
    x += speed;
    // Clamped at the edge and turned: with riverWidth 160, width 16 and x 140 at speed 4, x
    // becomes 144 and the unit faces left.
    if (x + width >= riverWidth) {
      x = riverWidth - width;
      facingLeft = true;
    }
    return;
  }
  x -= speed;
  if (x < 1) {
    x = 0;
    facingLeft = false;
  }
}

void Entity::collideWithPlane() {
  if (planeState != PLANE_FLYING) return;
  if (!rectsOverlap(hitX(), hitTop(), x, y, hitWidth(), hitHeight(), width, height)) return;
  if (type == data::CODE_FUEL) {
    // A depot refuels on contact and is never destroyed by it.
    if (fuel < kFullFuel) {
      fuel += kRefuelPerStep;
      playSound(SOUND_FUEL);
    }
    return;
  }
  // The unit explodes and scores even when the plane is invulnerable.
  if (!invulnerable) crashPlane();
  blowUp(isBridge(type) ? SOUND_BRIDGE : SOUND_EXPLOSION);
}

void Entity::takePlayerShots() {
  for (int32_t i = 0; i < shots->length; ++i) {
    Bullet& shot = *(*shots)[i];
    if (shot.state != Bullet::STATE_FLYING) continue;
    // The shot's point must lie strictly inside the box, so a shot on an edge passes by. Only the
    // first hitting shot is used up.
    if (x < shot.x && shot.x < x + width && y - height < shot.y && shot.y < y) {
      shot.state = Bullet::STATE_FREE;
      blowUp(SOUND_EXPLOSION);
      return;
    }
  }
}

void Entity::blowUpRoad() {
  EntityArray& list = *entities;
  for (int32_t i = list.length - 1; i >= 0; --i) {
    Entity& unit = *list[i];
    // Only living road units that started on the bridge's row are affected. Those overlapping the
    // bridge blow up; the rest halt, and moveShooter then turns them toward the plane.
    if (!unit.onRoad || unit.state != STATE_ALIVE || unit.startY != startY) continue;
    if (rectsOverlap(x, y, unit.x, unit.y, width, height, unit.width, unit.height)) {
      unit.blowUp(SOUND_EXPLOSION);
    } else {
      unit.speed = 0;
    }
  }
}

void Entity::blowUp(int32_t sound) {
  state = STATE_EXPLODING;
  explosion->restart();
  // Points come from the code's entry in the points array, which is 0 for some codes.
  score = gamelib::addPoints(score, (*points)[type]);
  playSound(sound);
}

void Entity::moveShot() {
  if (shotState != SHOT_FLYING) return;
  shotX += shotStep;
  // The shot is freed outside the river, or once it has travelled more than half the screen width,
  // e.g. 120 pixels on a 240-pixel screen.
  if (shotX < 0 || shotX > riverWidth || std::abs(shotStartX - shotX) > gamelib::GameLib::screenWidth / 2) {
    shotState = SHOT_FREE;
    return;
  }
  // While the plane is not flying, the shot still travels but cannot hit.
  if (planeState != PLANE_FLYING) return;
  const int32_t hx = hitX(), top = hitTop();
  if (hx < shotX && shotX < hx + hitWidth() - 1 && top - hitHeight() - 1 < shotY && shotY < top) {
    playSound(SOUND_EXPLOSION);
    shotState = SHOT_FREE;
    if (!invulnerable) crashPlane();
  }
}

void Entity::paint(int32_t xOffset) {
  // World y grows upward while screen y grows downward; viewTop is the world y of the screen's
  // top.
  const int32_t displayY = viewTop - y;
  switch (state) {
    case STATE_ALIVE: {
      AnimationPtr animation = facingLeft ? (*leftAnimations)[type] : (*rightAnimations)[type];
      if (!animation.isNull() && !(*animation->frames)[animation->currentFrame].isNull()) {
        animation->paint(x + xOffset, displayY);
      }
      break;
    }
    case STATE_EXPLODING:
      if (isBridge(type)) {
        paintBridgeExplosion(xOffset, displayY);
      } else {
        explosion->paint(x + xOffset, displayY);
      }
      break;
    default:
      // A destroyed bridge leaves its wreck.
      if (isBridge(type)) {
        // The bridge code's right animation serves as its wreck.
        AnimationPtr wreck = (*rightAnimations)[data::CODE_BRIDGE];
        if (!wreck.isNull()) wreck->paint(x + xOffset, displayY);
      }
      break;
  }
  if (shotState == SHOT_FLYING && !enemyShotImage.isNull()) {
    enemyShotImage->paint(shotX + xOffset, viewTop - shotY);
  }
}

void Entity::paintBridgeExplosion(int32_t xOffset, int32_t displayY) {
  // A row of blasts across the whole bridge, each a frame picked at random.
  const gamelib::GameImageArray& frames = *explosion->frames;
  const int32_t first = frames[0]->w;
  // Blasts are spaced by the first frame's width, stopping half a blast short of the end: width 64
  // with 16-pixel frames gives offsets 0, 16, 32 and 48.
  for (int32_t offset = 0; offset < width - first / 2; offset += first) {
    frames[percentRoll() % frames.length]->paint(x + offset + xOffset, displayY);
  }
  // Here the frame count advances once per paint, which update reads to end the explosion.
  explosion->currentFrame += 1;
}

}  // namespace canyon

// The hero's move step, its death and paint, and its score with the extra lives.
#include "games/burrow/Player.h"

#include <algorithm>

#include "gamelib/GameApi.h"
#include "games/burrow/BurrowGame.h"

namespace burrow {

using namespace gamelib::api;

namespace {

// Paints during which a hero that has just (re)started cannot be killed.
constexpr int32_t kSpawnGuard = 10;
// The bonus overlay changes frame half as often as the hero's own walking and death animations.
constexpr int32_t kWalkTicks = 3;
constexpr int32_t kBonusTicks = 6;

// Points per scoring event; addMonsterScore multiplies the monster value by its count, so three
// monsters at once give 60.
constexpr int32_t kCherryPoints = 100;
constexpr int32_t kMonsterPoints = 20;
constexpr int32_t kCrystalPoints = 4;
constexpr int32_t kGoldPoints = 50;
constexpr int32_t kShotPoints = 25;
constexpr int32_t kBagPoints = 10;

// Builds one animation from a list of frame names and sets how many ticks each frame is shown.
AnimationPtr frames(const DStringArrayPtr& names, int32_t ticks) {
  AnimationPtr a = new Animation(names);
  a->ticksPerFrame = ticks;
  return a;
}

}  // namespace

// The death animation is not restarted here; kill restarts it each time a life is lost.
void Player::initAnimations() {
  resetPosition();
  heroRightAnim = frames(minerFrames, kWalkTicks);
  heroLeftAnim = frames(minerMirroredFrames, kWalkTicks);
  heroUpAnim = frames(minerUpFrames, kWalkTicks);
  heroDownAnim = frames(minerDownFrames, kWalkTicks);
  heroDeathAnim = frames(minerDieFrames, kWalkTicks);
  bonusSideAnim = frames(bonusFrames, kBonusTicks);
  bonusUpAnim = frames(bonusUpFrames, kBonusTicks);
  bonusDownAnim = frames(bonusDownFrames, kBonusTicks);
  for (const AnimationPtr& a :
       {heroRightAnim, heroLeftAnim, heroUpAnim, heroDownAnim, bonusSideAnim, bonusUpAnim, bonusDownAnim}) {
    a->restart();
  }
}

void Player::releaseAnimations() {
  heroDeathAnim = nullptr;
  heroRightAnim = nullptr;
  heroLeftAnim = nullptr;
  heroUpAnim = nullptr;
  heroDownAnim = nullptr;
}

// Pixel coordinates follow from the start cell with no offset. The spawn guard is counted down
// once per paint, so the hero cannot be killed for kSpawnGuard paints.
void Player::resetPosition() {
  column = data::kHeroStartColumn;
  row = data::kHeroStartRow;
  x = column * cellSize;
  y = row * cellSize;
  offsetX = offsetY = 0;
  direction = DIR_RIGHT;
  dying = false;
  spawnGuard = kSpawnGuard;
  lastHeroX = x;
}

// The extra-life baseline is reset with the score, so checkExtraLife counts from zero again.
void Player::newGame() {
  lives = kStartLives;
  score = 0;
  lastLifeScore = 0;
  resetPosition();
}

// Only the first call while alive costs a life and restarts the death animation. Later calls
// during the death only keep the dying flag and the redraw request.
void Player::kill() {
  if (spawnGuard != 0) return;
  if (!dying) {
    --lives;
    // The last life is being lost: the game's end keeps the score from now on.
    if (lives < 0) MenuFlow::gameEnded(menuFlow, &score);
    heroDeathAnim->restart();
    // The bonus ends at the next step.
    if (bonusActive) bonusSteps = 1;
    playSound(SOUND_HERO_DEAD);
  }
  dying = true;
  fieldDirty = true;
}

// The hero stands on a cell plus a pixel offset that is nonzero only between grid lines. For
// example, with a cell of 12 and a step of 3, moving down takes offsetY to 3, 6 and 9. At 9 (cs -
// step) the row advances and offsetY becomes -3, and the step then brings it back to 0 on the new
// row line.
void Player::move(int32_t d) {
  if (dying) return;
  const int32_t cs = cellSize, step = moveStep;
  // Up and down are taken only on a column line, and left and right only on a row line.
  if (offsetX == 0) {
    if (d == DIR_UP) {
      // A bag that pushes back in the same direction blocks the move, as does the top row when the
      // hero is on its line.
      if (Level::touchBags(x, y, d, Level::HERO) == d || (row == 0 && offsetY == 0)) return;
      if (offsetY == 0) {
        Level::carve(column, row, 0, 0, DIR_UP);
        --row;
        offsetY = cs;
      }
      offsetY -= step;
      y -= step;
      direction = DIR_UP;
      Level::carve(column, row, offsetX, offsetY, DIR_UP);
      return;
    }
    if (d == DIR_DOWN) {
      if (Level::touchBags(x, y, d, Level::HERO) == d || row == mapRows - 1) return;
      if (offsetY == 0) Level::carve(column, row - 1, offsetX, cs, DIR_DOWN);
      if (offsetY == cs - step) {
        Level::carve(column, row, offsetX, cs, DIR_DOWN);
        ++row;
        offsetY = -step;
      }
      offsetY += step;
      y += step;
      direction = DIR_DOWN;
      Level::carve(column, row, offsetX, offsetY, DIR_DOWN);
      return;
    }
    // Between row lines the hero keeps going up or down to the next one.
    if (offsetY != 0) {
      if (direction == DIR_UP || direction == DIR_DOWN) move(direction);
      return;
    }
  } else if (offsetY != 0) {
    // Off both grid lines, nothing moves.
    return;
  }
  // touchBags returns the direction itself when a bag blocks the way.
  const int32_t bag = Level::touchBags(x, y, d, Level::HERO);
  if (d == DIR_LEFT && bag != DIR_LEFT) {
    if (column == 0 && offsetX == 0) return;
    if (offsetX == 0) {
      Level::carve(column, row, 0, offsetY, DIR_LEFT);
      --column;
      offsetX = cs;
    }
    offsetX -= step;
    x -= step;
    direction = DIR_LEFT;
    Level::carve(column, row, offsetX, offsetY, DIR_LEFT);
  } else if (d == DIR_RIGHT && bag != DIR_RIGHT && column != mapCols - 1) {
    if (offsetX == 0) Level::carve(column - 1, row, cs, offsetY, DIR_RIGHT);
    if (offsetX == cs - step) {
      Level::carve(column, row, cs, offsetY, DIR_RIGHT);
      ++column;
      offsetX = -step;
    }
    offsetX += step;
    x += step;
    direction = DIR_RIGHT;
    Level::carve(column, row, offsetX, offsetY, DIR_RIGHT);
  } else if (d != DIR_LEFT && d != DIR_RIGHT && offsetX != 0) {
    // Between column lines the hero keeps going left or right to the next one.
    if (direction == DIR_LEFT || direction == DIR_RIGHT) move(direction);
  }
}

// Painting also drives the timers: the spawn guard runs down here, and the level-start sound is
// played on the first paint while the hero is alive.
void Player::paint() {
  const int32_t sx = x + scrollX, sy = y + scrollY;
  if (spawnGuard > 0) --spawnGuard;
  if (dying) {
    paintDeath(sx, sy);
    return;
  }
  if (levelStartSound) {
    levelStartSound = false;
    playSound(SOUND_BORN);
  }
  switch (direction) {
    case DIR_LEFT:
      heroLeftAnim->paint(sx, sy);
      break;
    case DIR_UP:
      heroUpAnim->paint(sx, sy);
      break;
    case DIR_DOWN:
      heroDownAnim->paint(sx, sy);
      break;
    default:
      heroRightAnim->paint(sx, sy);
      break;
  }
  if (!bonusActive) return;
  (direction == DIR_UP ? bonusUpAnim : direction == DIR_DOWN ? bonusDownAnim : bonusSideAnim)->paint(sx, sy);
}

// The death runs in three phases. First the animation plays to its last frame, then that frame is
// held for deathHoldSteps paints. After that the hero respawns, or, with no lives left, the game
// turns to GAME_OVER.
void Player::paintDeath(int32_t sx, int32_t sy) {
  Animation& death = *heroDeathAnim;
  const int32_t last = death.frames->length - 1;
  if (death.currentFrame != last) {
    death.paint(sx, sy);
    if (death.currentFrame == last) {
      // The last frame stays a while.
      deathHold = deathHoldSteps;
      death.running = false;
    }
    return;
  }
  if (deathHold > 0) {
    death.paint(sx, sy);
    --deathHold;
    return;
  }
  if (lives >= 0) {
    dying = false;
    Level::resetAfterDeath();
    resetPosition();
    return;
  }
  // BurrowGame::update measures its game-over wait from this time.
  stateTime = DSystem::currentTimeMillis();
  endCaption = u"gameover";
  gameState = BurrowGame::GAME_OVER;
  ScreenCanvas::held[GameAction::Fire] = false;
}

void Player::addScore(int32_t points) {
  score = gamelib::addPoints(score, points);
  checkExtraLife();
}

void Player::addCherryScore() { addScore(kCherryPoints); }
void Player::addMonsterScore(int32_t n) { addScore(kMonsterPoints * n); }
void Player::addCrystalScore() { addScore(kCrystalPoints); }
void Player::addGoldScore() { addScore(kGoldPoints); }
void Player::addShotScore() { addScore(kShotPoints); }
void Player::addBagScore() { addScore(kBagPoints); }

// The award needs the score to exceed the baseline strictly. With kLifeScore 10000, a score of
// 10010 gives one life and moves the baseline to 10000, so the next life comes above 20000. Each
// call gives at most one life.
void Player::checkExtraLife() {
  if (score - lastLifeScore > kLifeScore) {
    ++lives;
    lastLifeScore = score / kLifeScore * kLifeScore;
    // Won while the last life was being lost: the game goes on after all.
    if (lives == 0) MenuFlow::gameGoesOn(menuFlow);
  }
  // The cap applies on every call, even when no life was won.
  lives = std::min(lives, kMaxLives);
}

}  // namespace burrow

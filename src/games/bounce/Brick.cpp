// Bricks: pictures by kind and hits left, what a ball, a bullet or an explosion does to one, and the
// passing states that play out once per painted frame.
#include "games/bounce/Brick.h"

#include "core/lang/DMath.h"
#include "gamelib/GameApi.h"
#include "games/bounce/Bounce.h"

namespace bounce {

using namespace gamelib::api;
using nuv::lang::DMath::max;
using nuv::lang::DMath::min;

namespace {

// Debris particles thrown from the centre of a brick's picture when it breaks.
constexpr int32_t kDebris = 10;
// Small sparks thrown at the brick's x, y when it detonates.
constexpr int32_t kBlastSparks = 10;
// Updates an explosive brick burns before it blows up.
constexpr int32_t kFuseLength = 6;
// A gone regenerating brick comes back on a draw of 0 from 0..kRegenerationOdds.
constexpr int32_t kRegenerationOdds = 2000;

// Entry i of an image array, or null when i lies outside it.
GameImagePtr imageAt(const GameImageArrayPtr& images, int32_t i) {
  if (images.isNull() || i < 0 || i >= images->length) return nullptr;
  return (*images)[i];
}

// The frame the animation stands on, or null when it has no frames or its index lies outside them;
// paintAnimation treats null as the end of the animation.
GameImagePtr currentFrame(const AnimationPtr& animation) {
  if (animation.isNull() || animation->frames.isNull()) return nullptr;
  if (animation->currentFrame < 0 || animation->currentFrame >= animation->frames->length) return nullptr;
  return (*animation->frames)[animation->currentFrame];
}

// GameImage::graphics is one shared drawing target: this points it at the field's prepared
// picture, drawIntoScreen points it back at the screen, and the two are used in pairs around each
// redraw.
void drawIntoPicture() { GameImage::graphics = brickList->pictureGraphics; }
void drawIntoScreen() { GameImage::graphics = GameLib::graphics; }

}  // namespace

// Each brick has four animation slots of its own, empty until startAnimation first needs one.
Brick::Brick(int32_t x, int32_t y, int32_t column, int32_t row)
    : x(x), y(y), column(column), row(row), ownAnimations(new AnimationArray(4)) {}

Brick::~Brick() {
  animation = nullptr;
  ownAnimations = nullptr;
  image = nullptr;
}

// The slot is filled from the field's shared animation through Animation::runningOver on first use
// and reused later; finished is cleared and the animation restarted so one that already ended
// plays again. index must lie in 0..3, the size of both arrays.
void Brick::startAnimation(int32_t index) {
  if ((*ownAnimations)[index].isNull()) {
    (*ownAnimations)[index] = Animation::runningOver((*brickList->animations)[index]);
  }
  animation = (*ownAnimations)[index];
  animation->finished = false;
  animation->restart();
}

// Besides storing kind and value, picks the still picture. Two- and three-hit bricks show the hits
// already taken: a three-hit brick with value 1 uses threeHitImages[2]. Gone and returning bricks
// have only their animation, no still picture.
void Brick::setKind(int32_t newKind, int32_t newValue) {
  kind = newKind;
  value = newValue;
  BrickList& field = *brickList;
  switch (kind) {
    case KIND_EMPTY:
      image = nullptr;
      break;
    // A value outside the picture list keeps the picture it has.
    case KIND_TWO_HITS:
      if (GameImagePtr picture = imageAt(field.twoHitImages, 2 - value); !picture.isNull()) image = picture;
      break;
    case KIND_THREE_HITS:
      if (GameImagePtr picture = imageAt(field.threeHitImages, 3 - value); !picture.isNull()) image = picture;
      break;
    case KIND_FLASH:
      image = imageAt(field.kindImages, 0);
      playSound(SOUND_HIT_BRICK);
      break;
    case KIND_GONE:
      image = nullptr;
      playSound(SOUND_HIT_REGEN_BRICK);
      startAnimation(ANIM_DISAPPEAR);
      break;
    case KIND_RETURNING:
      image = nullptr;
      startAnimation(ANIM_APPEAR);
      break;
    default:
      // Kinds outside this range, such as a burning fuse or an exploding brick, keep the picture
      // they had.
      if (kind >= KIND_REGENERATING && kind <= KIND_FIVE_HITS) image = imageAt(field.kindImages, kind);
      break;
  }
}

void Brick::spawnDebris(int32_t oldKind) {
  if (image.isNull()) return;
  spawnParticles(kDebris, PARTICLE_DEBRIS, x + image->w / 2, y + image->h / 2, oldKind);
}

// A null ball stands for a neighbour's explosion, which always destroys. Kind and value are kept
// in k and v first because the branches below overwrite them, while later checks such as the
// detonator test must see the brick as it was struck.
void Brick::hit(BallPtr ball) {
  BrickList& field = *brickList;
  const int32_t k = kind;
  const int32_t v = value;
  const bool explosion = ball.isNull();
  const int32_t ballKind = explosion ? -1 : ball->kind;
  // Balls in any other role, such as bullets, never destroy outright and take the damage branch
  // with their own kind.
  bool destroyed = explosion;
  if (!explosion && ball->role == Ball::ROLE_BALL) {
    // Example: a normal ball destroys a three-hit brick with value 3 but not a five-hit brick with
    // value 5; a fire or big fire ball destroys any brick, even an indestructible one.
    destroyed = ((ballKind == Ball::KIND_NORMAL || ballKind == Ball::KIND_BIG) && v <= 3 && k != KIND_INDESTRUCTIBLE) ||
                (ballKind == Ball::KIND_FIRE_SMALL && v <= 2 && k != KIND_INDESTRUCTIBLE) ||
                ballKind == Ball::KIND_FIRE || ballKind == Ball::KIND_FIRE_BIG;
  }
  if (destroyed) {
    spawnDebris(k);
    // Points are the hits that were left; regenerating bricks score but never count toward
    // remaining, as loadRound leaves them out of it too.
    if (k > 0 && k != KIND_INDESTRUCTIBLE) {
      if (k != KIND_REGENERATING) field.remaining -= v;
      field.score = gamelib::addPoints(field.score, v);
    }
    if (explosion) {
      // An explosive brick caught in a blast starts a fuse of kFuseLength updates instead of
      // vanishing, so chains of explosive bricks go off one after another.
      if (k == KIND_EXPLOSIVE) {
        kind = KIND_FUSE;
        value = kFuseLength;
      } else {
        kind = KIND_FLASH;
        value = 0;
      }
    } else if (ballKind == Ball::KIND_FIRE_BIG) {
      value = 0;
      kind = KIND_FLASH;
      detonate();
    } else {
      value = 0;
      // A regenerating brick struck by a ball kind ordered below KIND_FIRE_SMALL only goes away
      // for a while; kinds from KIND_FIRE_SMALL up flash it away.
      kind = ballKind < Ball::KIND_FIRE_SMALL && k == KIND_REGENERATING ? KIND_GONE : KIND_FLASH;
    }
  } else if (k == KIND_INDESTRUCTIBLE) {
    playSound(SOUND_HIT_UNDESTROY_BRICK);
  } else {
    // Example: a normal ball on a five-hit brick with value 5 does 2 damage and leaves 3; a big
    // ball there does 3 and leaves 2. remaining loses the full damage, clamped at 0.
    int32_t damage = 1;
    if (ballKind == Ball::KIND_NORMAL && v > 3) {
      damage = 2;
    } else if ((ballKind == Ball::KIND_BIG && v > 3) || (ballKind == Ball::KIND_FIRE_SMALL && v > 2)) {
      damage = 3;
    }
    value = max(0, v - damage);
    if (k != KIND_REGENERATING) field.remaining = max(0, field.remaining - damage);
    field.score = gamelib::addPoints(field.score, 1);
    if (k == KIND_REGENERATING) {
      kind = KIND_GONE;
    } else if (value == 0) {
      spawnDebris(k);
      kind = KIND_FLASH;
    } else {
      playSound(SOUND_HIT_UNDESTROY_BRICK);
      if (k == KIND_FIVE_HITS && animation.isNull()) startAnimation(ANIM_SPARK);
    }
  }
  if (k == KIND_DETONATOR) {
    kind = KIND_FLASH;
    // Only the first explosive brick goes; it keeps its kind and can be set off again.
    for (int32_t r = 0; r < fieldRows; ++r) {
      for (int32_t c = 0; c < fieldColumns; ++c) {
        Brick* other = field.brickAt(c, r);
        if (other->kind == KIND_EXPLOSIVE) {
          other->detonate();
          // Setting r to fieldRows ends the outer loop too, right after the first explosive brick
          // in order from top to bottom and left to right.
          r = fieldRows;
          break;
        }
      }
    }
  }
  redrawInPicture(kind, value);
  // The power-up falls on the first ball or bullet hit, whether or not it destroys the brick, and
  // is cleared so it falls once; explosions leave it on the brick.
  if (!explosion && bonus > 0) {
    platform->spawnBonus(bonus, x, y);
    bonus = 0;
  }
}

// Each occupied cell among the up to eight around this one takes an explosion hit; the loop bounds
// clip the 3 by 3 block at the grid's edges, so a brick at row 0, column 0 reaches rows 0..1 and
// columns 0..1 only.
void Brick::detonate() {
  playSound(SOUND_BOOM);
  spawnParticles(kBlastSparks, PARTICLE_SMALL_SPARK, x, y, 0);
  startAnimation(ANIM_DETONATION);
  BrickList& field = *brickList;
  for (int32_t r = max(0, row - 1); r < min(fieldRows, row + 2); ++r) {
    for (int32_t c = max(0, column - 1); c < min(fieldColumns, column + 2); ++c) {
      Brick* other = field.brickAt(c, r);
      if (other == this || other->kind <= 0) continue;
      other->hit(nullptr);
    }
  }
}

// The old picture is wiped first, while image still has its old size, by copying the background
// into its rectangle; only then does setKind pick the new picture, which draw paints into the
// current target.
void Brick::redraw(int32_t newKind, int32_t newValue) {
  if (!image.isNull()) {
    DGraphics& target = *GameImage::graphics;
    target.setClip(x, y, image->w, image->h);
    target.drawImageOpaque(brickList->background, 0, 0, DGraphics::TOP_LEFT);
    target.setClip(0, 0, GameLib::screenWidth, GameLib::screenHeight);
  }
  setKind(newKind, newValue);
  draw();
}

void Brick::redrawInPicture(int32_t newKind, int32_t newValue) {
  drawIntoPicture();
  redraw(newKind, newValue);
  drawIntoScreen();
  // The wipe may have cut into neighbours where columns overlap; they are drawn into the picture again,
  // not onto the screen, where the next frame would cover them.
  brickList->redrawNeighbours(column, row);
}

// A five-hit brick adds value - 1 quarter pieces over its picture: with value 5, pieces 0 to 3 go
// to (x, y), (x+w, y+h+1), (x, y+h+1) and (x+w, y); with value 1 none is drawn.
void Brick::draw() {
  if (image.isNull()) return;
  image->paint(x, y);
  if (kind != KIND_FIVE_HITS) return;
  for (int32_t i = 0; i <= value - 2; ++i) {
    GameImagePtr piece = imageAt(brickList->quarterImages, i);
    if (piece.isNull()) continue;
    piece->paint(x + (i % 2) * piece->w, y + (i % 3 == 0 ? 0 : piece->h + 1));
  }
}

// Called by forEachBrick once per painted frame for each non-empty brick; the frame is centred in
// the cell, then update advances the brick's passing state.
void Brick::paintAnimation() {
  if (!animation.isNull() && !animation->finished) {
    GameImagePtr frame = currentFrame(animation);
    if (frame.isNull()) {
      // An animation without pictures would never end and hold the brick in its passing state.
      animation->finished = true;
    } else {
      BrickList& field = *brickList;
      animation->paint(x + (field.cellWidth >> 1) - (frame->w >> 1), y + (field.cellHeight >> 1) - (frame->h >> 1));
    }
  }
  update();
}

void Brick::update() {
  switch (kind) {
    case KIND_FIVE_HITS:
      if (!animation.isNull() && animation->finished) animation = nullptr;
      break;
    // Waits for the detonation animation that detonate started, then wipes the brick to empty.
    case KIND_EXPLODING:
      if (!animation.isNull() && !animation->finished) break;
      animation = nullptr;
      redrawInPicture(KIND_EMPTY, 0);
      break;
    case KIND_FUSE:
      // A fuse set to 6 counts down over six updates and detonates on the seventh.
      if (value > 0) {
        --value;
      } else {
        detonate();
        kind = KIND_EXPLODING;
      }
      break;
    case KIND_RETURNING:
      if (!animation.isNull() && !animation->finished) break;
      animation = nullptr;
      redrawInPicture(KIND_REGENERATING, 1);
      bonus = 0;
      break;
    case KIND_GONE:
      if (!animation.isNull()) {
        if (animation->finished) animation = nullptr;
      } else if (randomInRange(0, kRegenerationOdds) == 0) {
        setKind(KIND_RETURNING, 1);
      }
      break;
    case KIND_FLASH:
      // A flash lasts one update: hit drew its picture, and the next update wipes it.
      redrawInPicture(KIND_EMPTY, 0);
      break;
    default:
      break;
  }
}

}  // namespace bounce

// Frame animations: construction from frame names, adding frames, and the paint that advances them.
#include "gamelib/Animation.h"

#include <algorithm>

#include "gamelib/GameLib.h"
#include "gamelib/ResourceDamage.h"
#include "gamelib/TextTable.h"

namespace gamelib {

using nuv::lang::DStringArrayPtr;

Animation::Animation(int32_t n) : frames(new GameImageArray(n)) {}

// Null frames are stored but skipped when sizing, so maxWidth and maxHeight cover only the images
// found.
Animation::Animation(DStringArrayPtr names) : frames(new GameImageArray(names->length)) {
  for (int32_t i = 0; i < names->length; ++i) {
    GameImagePtr frame = GameImage::create((*names)[i]);
    (*frames)[i] = frame;
    if (frame.isNull()) continue;
    maxWidth = std::max(maxWidth, frame->w);
    maxHeight = std::max(maxHeight, frame->h);
  }
}

nuv::lang::DPtr<Animation> Animation::listed(nuv::lang::DStringPtr key) {
  if (!TextTable::has(key) && !GameImage::has(key)) {
    ResourceDamage::noteMissing(TextTable::lacking(key));
    // The single frame stays null, so painting this animation reaches a null image.
    return new Animation(1);
  }
  return new Animation(TextTable::split(TextTable::getString(key), u';'));
}

void Animation::loadList(nuv::lang::DStringPtr name) {
  nuv::lang::DStringPtr path = GameLib::resolvePath(u"graphics/", name);
  if (path.isNull()) ResourceDamage::refuseMissing(GameLib::firstCandidate(u"graphics/", name));
  TextTable::load(path, false);
}

nuv::lang::DPtr<Animation> Animation::runningOver(const nuv::lang::DPtr<Animation>& shared) {
  nuv::lang::DPtr<Animation> copy = new Animation();
  if (!shared.isNull()) {
    // The frames array itself is shared, not copied. The clock fields keep their defaults, so each
    // copy starts at frame 0, stopped.
    copy->frames = shared->frames;
    copy->frameCount = shared->frameCount;
    copy->ticksPerFrame = shared->ticksPerFrame;
    copy->maxWidth = shared->maxWidth;
    copy->maxHeight = shared->maxHeight;
  }
  return copy;
}

void Animation::addFrame(GameImagePtr image) {
  (*frames)[frameCount] = image;
  if (!image.isNull()) {
    maxWidth = std::max(maxWidth, image->w);
    maxHeight = std::max(maxHeight, image->h);
  }
  ++frameCount;
}

void Animation::restart() {
  running = true;
  tickCounter = 0;
  currentFrame = 0;
}

void Animation::paint(int32_t x, int32_t y) {
  GameImagePtr frame = (*frames)[currentFrame];
  frame->paint(x, y);
  lastWidth = frame->w;
  lastHeight = frame->h;
  finished = false;
  // After restart with ticksPerFrame 2, the counter reads 0, 1 and 2 on paints 1 to 3, so the
  // first step comes on paint 3. After that the counter resumes at 1, so each later step comes
  // every 2 paints.
  if (running && tickCounter == ticksPerFrame) {
    tickCounter = 0;
    // The wrap is checked against the array's length, not frameCount.
    if (++currentFrame == frames->length) {
      currentFrame = 0;
      finished = true;
    }
  }
  ++tickCounter;
}

}  // namespace gamelib

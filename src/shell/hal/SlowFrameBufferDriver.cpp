// MediaQ detection and the slow frame-buffer driver's double buffering.
#include "shell/hal/SlowFrameBufferDriver.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "shell/hal/DeviceProbe.h"
#include "shell/log/DisplayLog.h"

namespace ScreenHAL {

namespace {

// The chip's frame buffer lies at this offset within a 512 KB block, and is at most 256 KB.
constexpr uintptr_t kBlock = 0x80000;
// Offsets inside this range of the block pass detect. For example, 0x1C42000 % 0x80000 is 0x42000,
// which is accepted, while 0x1C00000 gives 0 and is refused.
constexpr uintptr_t kFirstOffset = 0x42000;
constexpr uintptr_t kLastOffset = 0x7FFFF;
constexpr int64_t kMaxBytes = 0x40000;
// Clearing the frame buffer a byte at a time takes at least this long on the chip's slow bus.
constexpr int32_t kSlowClearMs = 14;
// Caps the wait for the timer to tick, so detect cannot spin forever on a timer that does not
// advance.
constexpr uint32_t kTimerChangeLimitMs = 1000;
// Compared and copied in runs of this many bytes.
constexpr size_t kRun = 64;

}  // namespace

bool SlowFrameBufferDriver::detect(DetectionRecord& detection) {
  log("MediaQ: Detect()");
  const VideoMode& mode = detection.mode;
  const uintptr_t offset = reinterpret_cast<uintptr_t>(mode.frameBuffer) % kBlock;
  if (mode.frameBuffer == nullptr || offset < kFirstOffset || offset > kLastOffset) {
    log("MediaQ: not a MediaQ [1]");
    return false;
  }
  const int64_t bytes = static_cast<int64_t>(mode.pitch) * mode.height;
  if (bytes > kMaxBytes || bytes <= 0) {
    log("MediaQ: not a MediaQ [2]");
    return false;
  }
  // Waiting for a tick first starts the measurement at a tick edge, so a partly elapsed tick does
  // not shorten the time measured.
  const uint32_t before = timerMs();
  uint32_t changed = before;
  while (changed == before) {
    changed = timerMs();
    if (changed - before > kTimerChangeLimitMs) break;
  }
  // A byte at a time, as the chip's bus sees it.
  volatile uint8_t* pixels = mode.frameBuffer;
  // The volatile pointer makes each byte a separate write, not merged into wider stores, so the
  // clear is timed at the bus's byte speed.
  for (int64_t i = 0; i < bytes; ++i) pixels[i] = 0;
  // For example, a clear that ends with the timer 20 ms past the tick gives 19, which is at least
  // kSlowClearMs, so the chip counts as detected.
  const int32_t elapsed = static_cast<int32_t>(timerMs() - changed) - 1;
  log("MediaQ: benchmarked %d ms", elapsed);
  if (elapsed < kSlowClearMs) {
    log("MediaQ: not a MediaQ [3]");
    return false;
  }
  log("MediaQ: detected MQ1100 or above");
  return true;
}

bool SlowFrameBufferDriver::initialize(HWND, DisplayParams& params, DetectionRecord& detection) {
  log("MediaQ: Initialize()");
  log("SlowFB: Initialize()");
  const VideoMode& found = detection.mode;
  // The pitch must hold at least two bytes for each pixel of the width.
  if (found.frameBuffer == nullptr || found.width <= 0 || found.height <= 0 || found.pitch < found.width * 2)
    return false;
  frameBuffer_ = found.frameBuffer;
  mode_.width = found.width;
  mode_.height = found.height;
  mode_.bitsPerPixel = found.bitsPerPixel;
  mode_.pitch = found.pitch;
  mode_.orientation = found.orientation;
  mode_.frameBuffer = frameBuffer_;
  surface_.width = found.width;
  surface_.height = found.height;
  surface_.pitch = found.pitch;
  surface_.ownsPixels = false;
  dirty_ = Raster::Rect{0, 0, found.width, found.height};
  const size_t bytes = static_cast<size_t>(found.pitch) * static_cast<size_t>(found.height);
  // For example, pitch 480 and 320 rows give 153600 bytes, 2400 whole runs, so the driver double
  // buffers. With 241 rows the size is 115680 bytes, which leaves 32 bytes over, so the driver
  // draws directly.
  if (bytes % kRun != 0) {
    // Without whole runs there is nothing to compare in: draw straight into the frame buffer.
    mode_.swapKind = kSwapNone;
    surface_.pixels = frameBuffer_;
    return true;
  }
  for (auto& buffer : buffers_) {
    // Both buffers start zeroed, and if either allocation fails, initialize fails.
    buffer.reset(new (std::nothrow) uint8_t[bytes]());
    if (!buffer) return false;
  }
  const bool sameTurn = params.O == kAnyOrientation || params.O == found.orientation;
  // kSwapCopy keeps the other buffer equal to what is on screen. It is used only when the
  // parameters ask for it and the orientation is unchanged; otherwise the other buffer holds the
  // frame before last.
  mode_.swapKind = params.S == kSwapCopy && sameTurn ? kSwapCopy : kSwapDouble;
  return true;
}

// Each lock hands out the buffer that current_ selects, and present flips current_, so frames
// alternate between the buffers. With no buffers the surface stays on the frame buffer.
Surface* SlowFrameBufferDriver::lock() {
  if (buffers_[0]) surface_.pixels = buffers_[current_].get();
  return &surface_;
}

void SlowFrameBufferDriver::present(uint32_t flags) {
  if (!buffers_[0]) return;
  // The first present, and any present with kPresentAll, copies the whole buffer, because the
  // screen may then match neither buffer.
  if (!shownOnce_ || (flags & kPresentAll) != 0) {
    copyAll();
    shownOnce_ = true;
  } else {
    copyChanged();
  }
  current_ ^= 1;
}

// Only the latest rectangle is kept, and copyChanged uses only its top and bottom, always across
// the full pitch.
void SlowFrameBufferDriver::adjustRect(Raster::Rect& dirty) { dirty_ = dirty; }

void SlowFrameBufferDriver::copyAll() {
  const size_t bytes = static_cast<size_t>(mode_.pitch) * static_cast<size_t>(mode_.height);
  std::memcpy(frameBuffer_, buffers_[current_].get(), bytes);
  if (mode_.swapKind == kSwapCopy) std::memcpy(buffers_[current_ ^ 1].get(), buffers_[current_].get(), bytes);
}

void SlowFrameBufferDriver::copyChanged() {
  int32_t top = std::clamp(dirty_.top, 0, mode_.height);
  int32_t bottom = std::clamp(dirty_.bottom, top, mode_.height);
  // When the rows are not whole runs, they are widened to even rows. For example, with pitch 480,
  // rows 3 to 6 give 1440 bytes, which leaves 32 bytes over a whole run; rows 2 to 6 give 1920
  // bytes, exactly 30 runs.
  if ((static_cast<size_t>(bottom - top) * static_cast<size_t>(mode_.pitch)) % kRun != 0) {
    top &= ~1;
    bottom = std::min((bottom + 1) & ~1, mode_.height);
  }
  const size_t begin = static_cast<size_t>(top) * static_cast<size_t>(mode_.pitch);
  const size_t end = static_cast<size_t>(bottom) * static_cast<size_t>(mode_.pitch);
  const uint8_t* drawn = buffers_[current_].get();
  uint8_t* previous = buffers_[current_ ^ 1].get();
  const bool keepPrevious = mode_.swapKind == kSwapCopy;
  for (size_t run = begin; run < end; run += kRun) {
    const size_t runEnd = std::min(run + kRun, end);
    // An unchanged run is skipped with a single compare. Otherwise only the 32-bit words that
    // differ are written to the slow frame buffer.
    if (std::memcmp(drawn + run, previous + run, runEnd - run) == 0) continue;
    for (size_t at = run; at + sizeof(uint32_t) <= runEnd; at += sizeof(uint32_t)) {
      uint32_t now;
      uint32_t before;
      std::memcpy(&now, drawn + at, sizeof now);
      std::memcpy(&before, previous + at, sizeof before);
      if (now == before) continue;
      std::memcpy(frameBuffer_ + at, &now, sizeof now);
      // In copy mode the previous buffer is updated to match the screen, so it stays a valid base
      // for the next comparison.
      if (keepPrevious) std::memcpy(previous + at, &now, sizeof now);
    }
  }
}

}  // namespace ScreenHAL

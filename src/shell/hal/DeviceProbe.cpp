// The OEM table, the processor probe, frame-buffer layouts and the timer of the video drivers.
#include "shell/hal/DeviceProbe.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/api/kernel.h"
#include "platform/api/strings.h"
#include "platform/api/sysinfo.h"
#include "platform/api/tickcount.h"
#include "shell/hal/DisplayServices.h"
#include "shell/log/DisplayLog.h"

namespace ScreenHAL {

namespace {

// Pairs an OEM code with a prefix that the device's OEM string must begin with, compared without
// regard to ASCII case.
struct OemEntry {
  int32_t code;
  std::u16string_view prefix;
};

// oemCodeFor takes the first entry whose prefix matches, so the order of entries decides which
// code wins. Two different prefixes map to kOemI600.
constexpr OemEntry kOemTable[] = {
    {kOemIpaqH3800, u"Compaq iPAQ H3800"},
    {kOemP6C, u"Compale P6C"},
    {kOemTyphoon, u"Typhoon"},
    {kOemE310, u"Toshiba e310"},
    {kOemE330, u"Toshiba e330"},
    {kOemE740, u"Toshiba e740"},
    {kOemE750, u"Toshiba e750"},
    {kOemMotoQ, u"MotoQ"},
    {kOemI320, u"SGH-I320"},
    {kOemI600, u"SGH-i601"},
    {kOemI600, u"SGH-i607"},
    {kOemI760, u"SAMSUNG SCH-i760"},
    {kOemM530, u"ASUS M530w"},
    {kOemTechFaith, u"TechFaith"},
};
// The code-8 prefix names that device only when nothing follows it.
constexpr size_t kMotoQLongest = 5;
// Capacity in characters of the OEM string buffer; one more element holds the terminator.
constexpr UINT kOemChars = 256;

constexpr uint32_t kXScaleId = 0x69052;
constexpr uint32_t kStrongArmId = 0x6901;

// Main thread only.
int32_t cachedOem = -1;
// -1 means not yet probed; forgetDeviceProbe resets both caches to it.
int32_t cachedProcessor = -1;

// Folds only ASCII A to Z; every other character must match exactly.
char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// Text shorter than the prefix never matches; an empty prefix matches any text.
bool startsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

}  // namespace

// Null gives kOemNone. "MotoQ" (5 characters) gives kOemMotoQ, but "MotoQ 9h" (8 characters)
// returns kOemNone at once instead of trying later entries.
int32_t oemCodeFor(const char16_t* oem) {
  if (oem == nullptr) return kOemNone;
  const std::u16string_view text(oem);
  for (const OemEntry& entry : kOemTable) {
    if (!startsWithIgnoringCase(text, entry.prefix)) continue;
    if (entry.code == kOemMotoQ && text.size() > kMotoQLongest) return kOemNone;
    return entry.code;
  }
  return kOemNone;
}

// Queries the OEM string once, logs it in the ANSI code page and caches its code. A failed query
// leaves an empty string, which matches no prefix and so gives kOemNone.
int32_t oemCode() {
  if (cachedOem >= 0) return cachedOem;
  char16_t text[kOemChars + 1] = {};
  if (!SystemParametersInfoW(SPI_GETOEMINFO, sizeof text, text, 0)) text[0] = 0;
  char ansi[kOemChars + 1] = {};
  WideCharToMultiByte(CP_ACP, 0, text, -1, ansi, sizeof ansi, nullptr, nullptr);
  log("OEM String: \"%s\"", ansi);
  cachedOem = oemCodeFor(text);
  return cachedOem;
}

// Shifting right by 12 keeps the register's upper 20 bits, which are compared with kXScaleId.
// Shifting right by 16 keeps the upper 16 bits, which are compared with kStrongArmId. Any other
// value gives kOtherProcessor.
int32_t processorTypeFor(uint32_t mainId) {
  if ((mainId >> 12) == kXScaleId) return kXScaleProcessor;
  if ((mainId >> 16) == kStrongArmId) return kStrongArmProcessor;
  return kOtherProcessor;
}

// Kernel mode is switched on around the register read and then restored to its previous value. A
// structured exception during the read caches kOtherProcessor, so the read is not tried again.
int32_t processorType() {
  if (cachedProcessor >= 0) return cachedProcessor;
  const BOOL previous = setKernelMode(TRUE);
  try {
    cachedProcessor = processorTypeFor(ReadMainIdRegister());
  } catch (const platform::StructuredException&) {
    cachedProcessor = kOtherProcessor;
  }
  setKernelMode(previous);
  return cachedProcessor;
}

// The signs of the two pitches pick the orientation, and for odd orientations width, height and
// pitch come from the other axis. For example, xPitch -480 and yPitch 2 at 240x320 give
// orientation 3, a 320x240 layout and pitch 480.
FrameLayout layoutFromPitches(int32_t xPitch, int32_t yPitch, int32_t width, int32_t height) {
  FrameLayout layout;
  if (xPitch > 0) {
    layout.orientation = yPitch > 0 ? 0 : 1;
  } else {
    layout.orientation = yPitch < 0 ? 2 : 3;
  }
  const bool across = layout.orientation % 2 == 1;
  layout.width = across ? height : width;
  layout.height = across ? width : height;
  layout.pitch = std::abs(across ? xPitch : yPitch);
  return layout;
}

// Byte offset that moves the address the API reports to the first pixel of the frame. For example,
// orientation 2 at 240x320 with xPitch -2 and yPitch -480 gives 319*-480 + 239*-2 = -153598.
int64_t frameBufferOffset(int32_t orientation, int32_t width, int32_t height, int32_t xPitch, int32_t yPitch) {
  switch (orientation) {
    // Rows run up the screen: memory starts at the bottom-left pixel.
    case 1:
      return static_cast<int64_t>(height - 1) * yPitch;
    case 2:
      return static_cast<int64_t>(height - 1) * yPitch + static_cast<int64_t>(width - 1) * xPitch;
    case 3:
      return static_cast<int64_t>(width - 1) * xPitch;
    default:
      return 0;
  }
}

// Uses the performance counter when it ticks at least 1000 times a second. For example, a
// frequency of 3,686,400 gives 3686 counts per millisecond, and the count is divided by that.
// Otherwise it falls back to GetTickCount. The result is truncated to 32 bits and wraps.
uint32_t timerMs() {
  LARGE_INTEGER frequency{};
  LARGE_INTEGER count{};
  if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart / 1000 != 0 && QueryPerformanceCounter(&count))
    return static_cast<uint32_t>(count.QuadPart / (frequency.QuadPart / 1000));
  return GetTickCount();
}

// The next oemCode or processorType call probes the device again.
void forgetDeviceProbe() {
  cachedOem = -1;
  cachedProcessor = -1;
}

}  // namespace ScreenHAL

// The drawing calls of the stand-in: contexts, DIB sections, block copies onto the screen, fonts and text.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/api/gdi.h"
#include "platform/device/device.h"
#include "platform/device/screen.h"
#include "platform/host/fontfaces.h"
#include "support/TempFolder.h"

namespace {

// A BITMAPINFOHEADER followed directly by three DWORD masks, the layout CreateDIBSection reads for
// BI_BITFIELDS; the masks give red the top 5 bits, green the middle 6 and blue the low 5.
struct Bitfields565 {
  BITMAPINFOHEADER header;
  DWORD masks[3];
};

HBITMAP makeDib(HDC dc, int width, int height, int bits, void** pixels) {
  Bitfields565 info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  // A negative height asks for top-down rows, so row 0 comes first in memory and the tests can
  // index pixels by y * stride.
  info.header.biHeight = -height;
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bits);
  // The masks below are written for every depth, but they are only read when the compression is
  // BI_BITFIELDS, which is the 16-bit case.
  info.header.biCompression = bits == 16 ? BI_BITFIELDS : BI_RGB;
  info.masks[0] = 0xF800;
  info.masks[1] = 0x07E0;
  info.masks[2] = 0x001F;
  return CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, pixels, nullptr, 0);
}

// The face name is copied up to LF_FACESIZE - 1 characters, and the zeroed LOGFONTW keeps it
// terminated. Non-antialiased quality lets the drawing test expect only the text and background
// colours.
LOGFONTW describe(const char16_t* face, LONG height, LONG weight = FW_NORMAL) {
  LOGFONTW f{};
  f.lfHeight = height;
  f.lfWeight = weight;
  f.lfQuality = NONANTIALIASED_QUALITY;
  for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i) f.lfFaceName[i] = face[i];
  return f;
}

}  // namespace

TEST(Gdi, BlockCopiesConvertBetween565And32BitAndShowOnTheScreen) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP dib = makeDib(memory, 4, 2, 16, &bits);
  ASSERT_NE(dib, nullptr);
  ASSERT_NE(bits, nullptr);
  auto* pixels = static_cast<uint16_t*>(bits);
  pixels[0] = 0xF800;
  pixels[1] = 0x07E0;
  pixels[2] = 0x001F;
  pixels[3] = 0xFFFF;
  // A 4-pixel row of 16-bit values is 8 bytes, already a multiple of four, so row 1 starts at
  // index 4 with no padding.
  pixels[4] = 0x8410;  // row 1 starts at stride 8 bytes = 4 pixels
  HGDIOBJ previous = SelectObject(memory, dib);
  EXPECT_NE(previous, nullptr);

  platform::DeviceScreen& glass = platform::deviceScreen();
  // Each BitBlt onto the screen is expected to raise the present count by exactly one.
  const uint64_t presents = glass.presentCount();
  ASSERT_TRUE(BitBlt(screen, 10, 20, 4, 2, memory, 0, 0, SRCCOPY));
  EXPECT_EQ(glass.presentCount(), presents + 1);
  const uint32_t* row = glass.pixels() + 20 * glass.width();
  // 565 widens by shifting each field to the top of its byte with no bit replication: red 11111
  // becomes 0xF8, green 111111 becomes 0xFC, and 0x8410 becomes 0x80 in every channel.
  EXPECT_EQ(row[10], 0xF80000u);
  EXPECT_EQ(row[11], 0x00FC00u);
  EXPECT_EQ(row[12], 0x0000F8u);
  EXPECT_EQ(row[13], 0xF8FCF8u);
  EXPECT_EQ(row[glass.width() + 10], 0x808080u);

  // The same frame again is a present of the picture the screen shows; once anything else was drawn on
  // the screen, or the frame changed, it is a new picture with the frame's pixels.
  struct Step {
    const char* what;
    bool drawOver;
    uint16_t firstPixel;
    // Whether this blit should raise pictureCount, which unlike presentCount counts only presents
    // that change what is shown.
    bool newPicture;
  } steps[] = {
      {"the same frame", false, 0xF800, false},
      {"after a fill over it", true, 0xF800, true},
      {"a changed frame", false, 0x001F, true},
      {"that frame again", false, 0x001F, false},
  };
  // Order matters: the first step repeats the blit above, so nothing changes; the fill then
  // dirties the screen, so even an identical frame becomes a new picture.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.drawOver) {
      RECT over{10, 20, 12, 21};
      FillRect(screen, &over, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    pixels[0] = step.firstPixel;
    const uint64_t pictures = glass.pictureCount();
    ASSERT_TRUE(BitBlt(screen, 10, 20, 4, 2, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(glass.pictureCount(), pictures + (step.newPicture ? 1 : 0));
    // With 0x001F in pixel 0, the blue field widens to 0x0000F8.
    EXPECT_EQ(row[10], step.firstPixel == 0xF800 ? 0xF80000u : 0x0000F8u);
    EXPECT_EQ(row[11], 0x00FC00u);
  }
  // The last step left blue in pixel 0; restoring red and blitting puts the first frame back
  // before it is read from the screen.
  pixels[0] = 0xF800;
  ASSERT_TRUE(BitBlt(screen, 10, 20, 4, 2, memory, 0, 0, SRCCOPY));

  // And back from the screen into a 32-bit section, cut at the screen's edge.
  HDC other = CreateCompatibleDC(screen);
  void* bits32 = nullptr;
  HBITMAP dib32 = makeDib(other, 3, 1, 32, &bits32);
  SelectObject(other, dib32);
  // Screen columns 11 to 13 hold green, blue and white, so the 32-bit section gets 0x00FC00 at
  // index 0 and 0xF8FCF8 at index 2.
  ASSERT_TRUE(BitBlt(other, 0, 0, 3, 1, screen, 11, 20, SRCCOPY));
  EXPECT_EQ(static_cast<uint32_t*>(bits32)[0], 0x00FC00u);
  EXPECT_EQ(static_cast<uint32_t*>(bits32)[2], 0xF8FCF8u);
  // Starting at the last column, only one of the three source pixels lies on the screen; the copy
  // must still succeed.
  ASSERT_TRUE(BitBlt(other, 0, 0, 3, 1, screen, glass.width() - 1, 0, SRCCOPY));

  // A selected bitmap is not deleted; after it is selected out it is.
  EXPECT_FALSE(DeleteObject(dib));
  SelectObject(memory, previous);
  EXPECT_TRUE(DeleteObject(dib));
  // A second delete of the same handle fails, as does deleting a stock object.
  EXPECT_FALSE(DeleteObject(dib));
  EXPECT_FALSE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_TRUE(DeleteDC(other));
  EXPECT_TRUE(DeleteObject(dib32));
  // ReleaseDC on the screen DC reports 1.
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

// Rows wide enough for the eight-pixel steps and a tail: every 16-bit value lands as the narrow case
// converts it, and a frame presented again shows a pixel changed anywhere in a row.
TEST(Gdi, WideFramesConvertEveryPixelAndShowEachChangedOne) {
  // Width 19 gives two full 8-pixel steps (0 to 7, 8 to 15) and a 3-pixel tail (16 to 18).
  constexpr int kWidth = 19;
  constexpr int kHeight = 3;
  constexpr int kLeft = 3, kTop = 5;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP dib = makeDib(memory, kWidth, kHeight, 16, &bits);
  ASSERT_NE(dib, nullptr);
  HGDIOBJ previous = SelectObject(memory, dib);
  // 19 pixels take 38 bytes, rounded up to a multiple of 4: 40.
  const int stride = (kWidth * 2 + 3) / 4 * 4;
  auto pixel = [&](int x, int y) -> uint16_t& {
    return *reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(bits) + y * stride + x * 2);
  };
  // The same widening checked by hand in the first test; for example 0x8410 gives 0x808080.
  auto widened = [](uint16_t p) { return ((p & 0xF800u) << 8) | ((p & 0x07E0u) << 5) | ((p & 0x001Fu) << 3); };
  platform::DeviceScreen& glass = platform::deviceScreen();
  auto shows = [&](int x, int y) { return glass.pixels()[(kTop + y) * glass.width() + kLeft + x]; };
  auto showsTheFrame = [&] {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (shows(x, y) != widened(pixel(x, y))) return false;
      }
    }
    return true;
  };

  // About 1150 frames, stepping by 57. Pixel i holds value + i * 997, truncated to 16 bits by the
  // cast, so each frame mixes values from across the range.
  for (uint32_t value = 0; value < 0x10000; value += kWidth * kHeight) {
    for (int i = 0; i < kWidth * kHeight; ++i) pixel(i % kWidth, i / kWidth) = static_cast<uint16_t>(value + i * 997);
    ASSERT_TRUE(BitBlt(screen, kLeft, kTop, kWidth, kHeight, memory, 0, 0, SRCCOPY));
    ASSERT_TRUE(showsTheFrame()) << value;
  }

  // In the first step, at a step's edge, in the last step, in the tail: of the middle row.
  for (int x : {0, 7, 8, 15, 16, 18}) {
    SCOPED_TRACE(x);
    const uint64_t pictures = glass.pictureCount();
    ASSERT_TRUE(BitBlt(screen, kLeft, kTop, kWidth, kHeight, memory, 0, 0, SRCCOPY));
    // An unchanged frame shown again must not count as a new picture.
    EXPECT_EQ(glass.pictureCount(), pictures);
    // 0x0841 flips the lowest bit of the red, green and blue fields, so every widened channel of
    // this pixel changes (red and blue by 8, green by 4).
    pixel(x, 1) ^= 0x0841;
    ASSERT_TRUE(BitBlt(screen, kLeft, kTop, kWidth, kHeight, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(glass.pictureCount(), pictures + 1);
    EXPECT_TRUE(showsTheFrame());
  }
  SelectObject(memory, previous);
  DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

TEST(Gdi, FillsCoverTheRectangleCutAtTheBitmapsEdges) {
  constexpr int kWidth = 5;
  constexpr int kHeight = 4;
  const struct {
    const char* name;
    int bits;
    bool bottomUp;
  } cases[] = {{"32-bit", 32, false}, {"16-bit stored bottom up", 16, true}};
  HDC screen = GetDC(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HDC dc = CreateCompatibleDC(screen);
    Bitfields565 info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = kWidth;
    // A positive height stores the rows bottom up.
    info.header.biHeight = c.bottomUp ? kHeight : -kHeight;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(c.bits);
    info.header.biCompression = c.bits == 16 ? BI_BITFIELDS : BI_RGB;
    info.masks[0] = 0xF800;
    info.masks[1] = 0x07E0;
    info.masks[2] = 0x001F;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    HGDIOBJ previous = SelectObject(dc, dib);
    // Right 9 and top -1 lie past the bitmap and are cut off, and bottom 3 is exclusive.
    RECT over{2, -1, 9, 3};  // columns 2 to 4 and rows 0 to 2 once cut
    FillRect(dc, &over, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Rows pad to 4 bytes: 5 × 32 bits gives 20 bytes, and 5 × 16 bits gives 10 bytes padded to
    // 12.
    const int stride = ((kWidth * c.bits + 31) / 32) * 4;
    for (int y = 0; y < kHeight; ++y) {
      // Bottom-up storage puts logical row y at stored row kHeight - 1 - y.
      const auto* row = static_cast<const uint8_t*>(bits) + (c.bottomUp ? kHeight - 1 - y : y) * stride;
      for (int x = 0; x < kWidth; ++x) {
        // A white fill makes the first byte of each covered pixel 0xFF in both formats.
        EXPECT_EQ(row[x * c.bits / 8] == 0xFF, x >= 2 && y < 3) << "at " << x << ", " << y;
      }
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(dib));
  }
  ReleaseDC(nullptr, screen);
}

TEST(Gdi, DeviceCapsDescribeTheEmulatedScreen) {
  // The device is restored at the end, so later tests see the screen they started with.
  const platform::Device saved = platform::device();
  struct Case {
    int width, height, dpi;
  } cases[] = {{240, 320, 96}, {480, 640, 192}, {240, 400, 96}};
  for (const Case& c : cases) {
    platform::Device d = saved;
    d.screenWidth = c.width;
    d.screenHeight = c.height;
    platform::setDevice(d);
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), c.width);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), c.height);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 16);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), c.dpi);
    ReleaseDC(nullptr, dc);
  }
  platform::setDevice(saved);
}

TEST(Gdi, FontsByFaceNameMeasureAndDrawWithoutAntialiasing) {
  HDC dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP dib = makeDib(dc, 64, 32, 32, &bits);
  SelectObject(dc, dib);

  // A negative lfHeight asks for a character height of 14 pixels, so the full cell height with its
  // leading may be somewhat larger.
  LOGFONTW sansDescription = describe(u"Tahoma", -14);
  LOGFONTW monoDescription = describe(u"Courier New", -14);
  HFONT sans = CreateFontIndirectW(&sansDescription);
  HFONT mono = CreateFontIndirectW(&monoDescription);
  ASSERT_NE(sans, nullptr);
  ASSERT_NE(mono, nullptr);

  SelectObject(dc, sans);
  TEXTMETRICW tm{};
  ASSERT_TRUE(GetTextMetricsW(dc, &tm));
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_GE(tm.tmHeight, 14);
  EXPECT_LE(tm.tmHeight, 20);
  SIZE narrow{}, wide{};
  GetTextExtentPoint32W(dc, u"i", 1, &narrow);
  GetTextExtentPoint32W(dc, u"W", 1, &wide);
  EXPECT_LT(narrow.cx, wide.cx);
  EXPECT_EQ(narrow.cy, tm.tmHeight);

  SelectObject(dc, mono);
  GetTextExtentPoint32W(dc, u"i", 1, &narrow);
  GetTextExtentPoint32W(dc, u"W", 1, &wide);
  // The monospaced face gives the narrow and the wide glyph the same advance.
  EXPECT_EQ(narrow.cx, wide.cx);

  // Black on white: only the two colours appear, and ink stays inside the text's cell.
  RECT all{0, 0, 64, 32};
  // Black is filled first, so the white background the text draws and the untouched area below the
  // cell can be told apart.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SelectObject(dc, sans);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  ASSERT_TRUE(ExtTextOutW(dc, 0, 0, 0, nullptr, u"Ag", 2, nullptr));
  SIZE cell{};
  GetTextExtentPoint32W(dc, u"Ag", 2, &cell);
  const auto* px = static_cast<const uint32_t*>(bits);
  std::set<uint32_t> colours;
  int ink = 0;
  // Inside the cell every pixel is redrawn, so a black pixel here is ink and not the earlier fill.
  for (int y = 0; y < cell.cy; ++y)
    for (int x = 0; x < cell.cx; ++x) {
      colours.insert(px[y * 64 + x]);
      ink += px[y * 64 + x] == 0;
    }
  EXPECT_EQ(colours, (std::set<uint32_t>{0x000000, 0xFFFFFF}));
  EXPECT_GT(ink, 10);
  // Row cell.cy + 1 lies below the text's cell, so it must still hold the black fill.
  EXPECT_EQ(px[(cell.cy + 1) * 64 + 1], 0u) << "below the cell the background stays as it was";

  // A space paints only its background.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ExtTextOutW(dc, 0, 0, 0, nullptr, u" ", 1, nullptr);
  // Row 5, column 1 lies inside the space's cell, which becomes white though it has no ink.
  EXPECT_EQ(px[5 * 64 + 1], 0xFFFFFFu);

  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  // Deleting the DC leaves the fonts and the bitmap selected nowhere, which is what lets the
  // deletes below succeed.
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(sans));
  EXPECT_TRUE(DeleteObject(mono));
  EXPECT_TRUE(DeleteObject(dib));
}

// Without the system's fonts no font can be made; stderr names the first missing face of each package once,
// with the package that brings it.
TEST(Gdi, AMissingFontIsSaidOnceForEachPackageThatBringsIt) {
  test::TempFolder noFonts;
  // An empty temporary folder stands in for the system font folder, so every face lookup fails.
  platform::setFontFolder(noFonts.path());
  LOGFONTW italic = describe(u"Tahoma", -14);
  italic.lfItalic = TRUE;
  // Bold Tahoma and Courier New come from the same package as Tahoma, so they add no line. The
  // repeated italic and the repeated Tahoma add none either, which leaves exactly two lines.
  const LOGFONTW asked[] = {
      describe(u"Tahoma", -14), describe(u"Tahoma", -14, FW_BOLD), describe(u"Courier New", -14), italic, italic,
      describe(u"Tahoma", -14)};
  testing::internal::CaptureStderr();
  for (const LOGFONTW& description : asked) EXPECT_EQ(CreateFontIndirectW(&description), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  // The font folder is reset before the stderr check, so a failing expectation cannot leave later
  // fonts unfound.
  platform::setFontFolder("");
  EXPECT_EQ(said, "GlimmerHut: the font " + noFonts.file("DejaVuSans.ttf") +
                      " is missing (the package fonts-dejavu-core brings it); the texts drawn in it are left out\n"
                      "GlimmerHut: the font " +
                      noFonts.file("DejaVuSans-Oblique.ttf") +
                      " is missing (the package fonts-dejavu-extra brings it); the texts drawn in it are left out\n");
  // The system's own faces are found again.
  HFONT found = CreateFontIndirectW(&asked[0]);
  EXPECT_NE(found, nullptr);
  DeleteObject(found);
}

// The stand-in's clock, paths, device configuration and device probes.
#include <gtest/gtest.h>

#include <string>

#include "platform/api/windows.h"
#include "platform/device/device.h"
#include "platform/host/paths.h"
#include "platform/host/text.h"
#include "platform/seam/clock.h"

namespace {

// Restores the default device after each test.
class PlatformTest : public ::testing::Test {
 protected:
  // Besides the device, TearDown clears any program file a test set and goes back to the real
  // clock, so no test's path or manual time carries into the next one.
  void TearDown() override {
    platform::Device d;
    platform::findDeviceProfile("pocketpc", d);
    platform::setDevice(d);
    platform::setProgramFile("");
    platform::useRealClock();
  }
};

}  // namespace

TEST_F(PlatformTest, ManualClockIsSetAndAdvancedByTheTest) {
  // GetTickCount and tickCount64 both read the manual clock, so 1000 plus an advance of 30 reads
  // as 1030.
  platform::setManualClock(1000);
  EXPECT_EQ(GetTickCount(), 1000u);
  platform::advanceManualClock(30);
  EXPECT_EQ(platform::tickCount64(), 1030u);
  // The 32-bit tick count wraps; the 64-bit clock does not.
  platform::setManualClock(0x100000005ull);
  // 0x100000005 is 2^32 + 5: GetTickCount keeps only the low 32 bits and gives 5, while
  // tickCount64 keeps the whole value.
  EXPECT_EQ(GetTickCount(), 5u);
  EXPECT_EQ(platform::tickCount64(), 0x100000005ull);
  // The real clock must not read below the last manual value, so time never goes back when the
  // test switches clocks.
  platform::useRealClock();
  EXPECT_GE(platform::tickCount64(), 0x100000005ull);
}

TEST_F(PlatformTest, PathsMapBetweenDeviceAndHost) {
  struct Case {
    std::u16string device;
    std::string host;
  } toHost[] = {
      {u"\\work\\game.dat", "/work/game.dat"},
      {u"txt\\lang", "/txt/lang"},
      {u"\\", "/"},
      {u"\\Dateien\\Grüße.txt", "/Dateien/Grüße.txt"},
  };
  // Backslashes become slashes, a relative device path such as "txt\\lang" still maps to a rooted
  // host path, and letters outside ASCII pass through unchanged.
  for (const Case& c : toHost) EXPECT_EQ(platform::toHostPath(c.device), c.host);
  // toDevicePath is the reverse: the host's slashes become backslashes, and "/" alone becomes
  // "\\".
  EXPECT_EQ(platform::toDevicePath("/home/user/game.dat"), u"\\home\\user\\game.dat");
  EXPECT_EQ(platform::toDevicePath("/"), u"\\");
}

TEST_F(PlatformTest, ModuleFileNameIsTheProgramInDeviceForm) {
  platform::setProgramFile("/Program Files/X/glimmerhut");
  WCHAR name[MAX_PATH];
  // n is the count of characters written, without the terminator.
  DWORD n = GetModuleFileNameW(nullptr, name, MAX_PATH);
  EXPECT_EQ(std::u16string(name, n), u"\\Program Files\\X\\glimmerhut");
  WCHAR small[5];
  // A buffer of five characters takes four of the name and the terminator, and the call returns 4.
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 4u);
  EXPECT_EQ(std::u16string(small), u"\\Pro");
  // programFolder gives the set program file's parent in host form, not device form.
  EXPECT_EQ(platform::programFolder(), "/Program Files/X");
}

TEST_F(PlatformTest, RealProgramFileIsThisExecutable) {
  // With no program file set, programFile reports the test executable that is running.
  EXPECT_NE(platform::programFile().find("test_platform"), std::string::npos);
}

TEST_F(PlatformTest, DeviceFromEnvironment) {
  std::string error;
  // The arguments are profile, platform type, OEM info and screen size; all null gives the
  // pocketpc profile with a 240x320 screen and no error.
  platform::Device d = platform::deviceFromEnvironment(nullptr, nullptr, nullptr, nullptr, error);
  EXPECT_EQ(d.profile, "pocketpc");
  EXPECT_EQ(d.platformType, u"PocketPC");
  EXPECT_EQ(d.screenWidth, 240);
  EXPECT_EQ(d.screenHeight, 320);
  EXPECT_TRUE(error.empty());

  // An explicit screen size replaces the profile's, here turning it to 320x240.
  d = platform::deviceFromEnvironment("smartphone", nullptr, "Acme Phone", "320x240", error);
  EXPECT_EQ(d.platformType, u"SmartPhone");
  EXPECT_EQ(d.oemInfo, u"Acme Phone");
  EXPECT_EQ(d.screenWidth, 320);
  EXPECT_EQ(d.screenHeight, 240);
  EXPECT_TRUE(error.empty());

  // An unknown profile falls back to pocketpc, but the platform type given still applies; "big" is
  // no size, so the width stays 240.
  d = platform::deviceFromEnvironment("toaster", "SmartPhone", nullptr, "big", error);
  EXPECT_EQ(d.profile, "pocketpc");
  EXPECT_EQ(d.platformType, u"SmartPhone");
  EXPECT_EQ(d.screenWidth, 240);
  EXPECT_FALSE(error.empty());

  // A platform type the program does not know is said, and the profile's kept; every problem is told.
  d = platform::deviceFromEnvironment("smartphone", "Toaster", nullptr, nullptr, error);
  EXPECT_EQ(d.platformType, u"SmartPhone");
  EXPECT_EQ(error, "unknown platform type \"Toaster\", using \"SmartPhone\"");
  // The problems are joined with "; " in the order profile, platform type, screen size. "pocketpc"
  // is refused though "PocketPC" is known, so platform types match case by case.
  d = platform::deviceFromEnvironment("toaster", "pocketpc", nullptr, "big", error);
  EXPECT_EQ(d.platformType, u"PocketPC");
  EXPECT_EQ(error,
            "unknown device profile \"toaster\", using \"pocketpc\"; unknown platform type \"pocketpc\", using "
            "\"PocketPC\"; screen size \"big\" is not WIDTHxHEIGHT, keeping the profile's");
}

// A screen larger than the bound is refused with a line that names the bound and the profile's size is
// kept: neither 99999x99999 nor 65536x65536 (16 GB of screen) is ever made.
TEST_F(PlatformTest, AScreenSizeFromTheEnvironmentIsBounded) {
  const struct {
    const char* screen;
    int width, height;
    const char* error;
  } cases[] = {
      {"2048x2048", 2048, 2048, ""},
      {"2049x320", 240, 320, "screen size \"2049x320\" is larger than 2048x2048, keeping the profile's"},
      {"240x2049", 240, 320, "screen size \"240x2049\" is larger than 2048x2048, keeping the profile's"},
      {"1x2048", 1, 2048, ""},
      {"240x99999", 240, 320, "screen size \"240x99999\" is larger than 2048x2048, keeping the profile's"},
      {"65536x65536", 240, 320, "screen size \"65536x65536\" is larger than 2048x2048, keeping the profile's"},
      {"0x320", 240, 320, "screen size \"0x320\" is not WIDTHxHEIGHT, keeping the profile's"},
  };
  // The bound holds on each side alone: 2048 passes, 2049 on either side is refused, and a zero
  // side counts as a malformed size rather than a large one.
  for (const auto& c : cases) {
    std::string error;
    platform::Device d = platform::deviceFromEnvironment(nullptr, nullptr, nullptr, c.screen, error);
    EXPECT_EQ(d.screenWidth, c.width) << c.screen;
    EXPECT_EQ(d.screenHeight, c.height) << c.screen;
    EXPECT_EQ(error, c.error);
  }
}

TEST_F(PlatformTest, SystemParametersAnswerFromTheDevice) {
  platform::Device d;
  platform::findDeviceProfile("smartphone", d);
  d.oemInfo = u"KOVS100";
  platform::setDevice(d);
  WCHAR text[256];
  // The buffer size is given in bytes.
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, sizeof text, text, 0));
  EXPECT_EQ(std::u16string(text), u"SmartPhone");
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETOEMINFO, sizeof text, text, 0));
  EXPECT_EQ(std::u16string(text), u"KOVS100");
  // Four bytes hold only two UTF-16 units, too few for "KOVS100", so the call fails; an action the
  // device does not answer fails too.
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETOEMINFO, 4, text, 0));
  EXPECT_FALSE(SystemParametersInfoW(12345, sizeof text, text, 0));
}

TEST_F(PlatformTest, TouchDriverKeyAndLibraryFollowTheDevice) {
  for (const char* profile : {"pocketpc", "smartphone", "smartphone-touch"}) {
    platform::Device d;
    ASSERT_TRUE(platform::findDeviceProfile(profile, d));
    platform::setDevice(d);
    // Only profiles with a touch driver name have the touch key; for the others the open must fail
    // and the rest of the loop is skipped.
    bool hasTouch = !d.touchDriver.empty();

    HKEY key = nullptr;
    LONG opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"HARDWARE\\DEVICEMAP\\TOUCH", 0, KEY_READ, &key);
    EXPECT_EQ(opened == ERROR_SUCCESS, hasTouch) << profile;
    if (opened != ERROR_SUCCESS) continue;
    BYTE data[512];
    DWORD size = sizeof data, type = 0;
    ASSERT_EQ(RegQueryValueExW(key, u"DriverName", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, &type, data, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);

    // The DriverName value read above is loaded as a library, so each touch profile's driver must
    // be one that loads.
    HMODULE lib = LoadLibraryW(reinterpret_cast<const WCHAR*>(data));
    EXPECT_NE(lib, nullptr);
    EXPECT_TRUE(FreeLibrary(lib));
  }
  // "gx.dll" is not among the libraries that load, for any profile.
  EXPECT_EQ(LoadLibraryW(u"gx.dll"), nullptr);
}

TEST_F(PlatformTest, Utf8RoundTripAndMalformedInput) {
  std::u16string text = u"Grüße €\U0001F600";
  // U+1F600 lies outside the 16-bit range, so the round trip also carries a surrogate pair.
  EXPECT_EQ(platform::fromUtf8(platform::toUtf8(text)), text);
  // The invalid byte 0xFF becomes one U+FFFD, and decoding goes on with "b".
  EXPECT_EQ(platform::fromUtf8("a\xFF"
                               "b"),
            u"a\uFFFDb");
  // A three-byte sequence cut after two bytes gives one U+FFFD for each byte left, two here.
  EXPECT_EQ(platform::fromUtf8("\xE2\x82"), u"\uFFFD\uFFFD");
}

// The property tables on each emulated device, the setters of the entry and engine, and the clock.
#include <gtest/gtest.h>

#include <string>

#include "core/lang/DString.h"
#include "core/lang/DSystem.h"
#include "platform/device/device.h"
#include "platform/host/paths.h"
#include "platform/seam/clock.h"
#include "support/Exceptions.h"

using namespace nuv::lang;

namespace {

// Each test may change the device, program file, clock, command line and event-loop flag; TearDown
// puts every one back, the device from the copy SetUp took, so the tests do not depend on their
// order.
class DSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = platform::device(); }
  void TearDown() override {
    platform::setDevice(saved_);
    platform::setProgramFile("");
    platform::useRealClock();
    DSystem::setCommandLine(u"");
    DSystem::setEventBasedLoop(false);
  }

  static void useProfile(const char* name) {
    platform::Device d;
    ASSERT_TRUE(platform::findDeviceProfile(name, d));
    platform::setDevice(d);
  }

  // Both helpers wrap the key in a DStringPtr, the form the getters take.
  static DStringPtr property(const char16_t* key) { return DSystem::getProperty(DStringPtr(key)); }
  static int32_t intProperty(const char16_t* key) { return DSystem::getIntProperty(DStringPtr(key)); }

 private:
  platform::Device saved_;
};

}  // namespace

// Lookup is exact: a different case, a trailing space, a bare prefix or an empty key finds
// nothing, and platform.type, which has an int value, has no string one.
TEST_F(DSystemTest, StringProperties) {
  struct Case {
    const char16_t* key;
    const char16_t* value;  // null: no such property
  } cases[] = {
      {u"archive.name", u"game.dat"},
      {u"archive.password", u""},
      {u"file.separator", u"\\"},
      {u"platform.string", u"PocketPC"},
      {u"system.eventbasedloop", u"false"},
      {u"app.commandline", u""},
      {u"Archive.name", nullptr},
      {u"archive.name ", nullptr},
      {u"archive", nullptr},
      {u"", nullptr},
      {u"platform.type", nullptr},
  };
  useProfile("pocketpc");
  for (const Case& c : cases) {
    DStringPtr value = property(c.key);
    if (c.value == nullptr) {
      // The key's length tells apart failing cases that look alike, such as "archive.name " with
      // its trailing space.
      EXPECT_TRUE(value.isNull()) << std::u16string(c.key).size();
    } else {
      ASSERT_FALSE(value.isNull());
      EXPECT_EQ(value->view(), c.value);
    }
  }
}

// A key without an int value, such as a string property, a miscased key or an empty one, gives -1,
// as input.qwerty does on both profiles.
TEST_F(DSystemTest, IntProperties) {
  struct Case {
    const char16_t* key;
    int32_t value;
  } cases[] = {
      {u"platform.type", 2},
      {u"input.qwerty", -1},
      {u"input.mouse", 0},
      {u"sound.stereo", 1},
      {u"sound.bps", 16},
      {u"sound.frequency", 44100},
      {u"sound.sfx_channels", 32},
      {u"sound.music_channels", 16},
      {u"platform.browser", 1},
      {u"system.eventbasedloop", 0},
      {u"archive.name", -1},
      {u"Platform.type", -1},
      {u"", -1},
  };
  // Both profiles must give the same value for every key listed here.
  for (const char* profile : {"pocketpc", "smartphone"}) {
    useProfile(profile);
    for (const Case& c : cases) EXPECT_EQ(intProperty(c.key), c.value) << profile;
  }
}

// Each case edits a copy of a profile before installing it, so the probes are seen to follow the
// device's fields and not the profile's name.
TEST_F(DSystemTest, InputProbesFollowTheDevice) {
  struct Case {
    const char* profile;
    const char16_t* platformType;  // null: the profile's own
    const char16_t* touchDriver;   // null: the profile's own
    const char16_t* platform;
    int32_t touch;
    int32_t softkeys;
  } cases[] = {
      {"pocketpc", nullptr, nullptr, u"PocketPC", 1, 0},
      {"smartphone", nullptr, nullptr, u"SmartPhone", 0, 1},
      {"smartphone-touch", nullptr, nullptr, u"SmartPhone", 1, 1},
      // A Pocket PC always has a touch screen, whatever the registry says.
      {"pocketpc", nullptr, u"", u"PocketPC", 1, 0},
      // The registry names a driver the device cannot load.
      {"smartphone", nullptr, u"missing.dll", u"SmartPhone", 0, 1},
      // Platform texts are compared exactly.
      {"smartphone", u"Smartphone", nullptr, u"Smartphone", 0, 0},
  };
  for (const Case& c : cases) {
    platform::Device d;
    ASSERT_TRUE(platform::findDeviceProfile(c.profile, d));
    if (c.platformType) d.platformType = c.platformType;
    if (c.touchDriver) d.touchDriver = c.touchDriver;
    platform::setDevice(d);
    // "Smartphone" in place of "SmartPhone" is echoed by platform.string but takes the soft keys
    // away, as the last case shows.
    EXPECT_EQ(property(u"platform.string")->view(), c.platform);
    EXPECT_EQ(intProperty(u"input.touchscreen"), c.touch) << c.profile;
    EXPECT_EQ(intProperty(u"input.softkeys"), c.softkeys) << c.profile;
    EXPECT_EQ(intProperty(u"input.qwerty"), -1);
  }
}

// However long the folder: the host takes paths far past the handheld's 260 characters.
TEST_F(DSystemTest, ProgramFolderHasNoTrailingSeparator) {
  // A folder of 200 characters and then 300 more, with its device form built the same way with
  // backslashes.
  const std::string longFolder = "/" + std::string(200, 'd') + "/" + std::string(300, 'e');
  const std::u16string longDevicePath = u"\\" + std::u16string(200, u'd') + u"\\" + std::u16string(300, u'e');
  struct Case {
    std::string programFile;
    std::u16string folder;
  } cases[] = {
      {"/Program Files/X/glimmerhut", u"\\Program Files\\X"},
      {"/opt/glimmerhut/bin/glimmerhut", u"\\opt\\glimmerhut\\bin"},
      {"/glimmerhut", u""},
      {longFolder + "/glimmerhut", longDevicePath},
  };
  // The program file's last part is dropped and slashes become backslashes; "/glimmerhut" at the
  // root leaves an empty folder.
  for (const Case& c : cases) {
    platform::setProgramFile(c.programFile);
    EXPECT_EQ(property(u"app.fullpath")->view(), c.folder);
  }
}

TEST_F(DSystemTest, CommandLineAndEventLoopComeFromTheirSetters) {
  DSystem::setCommandLine(u"/nofullscreen /width 200");
  EXPECT_EQ(property(u"app.commandline")->view(), u"/nofullscreen /width 200");
  std::u16string longLine(2000, u'x');
  DSystem::setCommandLine(longLine.c_str());
  // A line of 2000 characters is kept to its first 1023; a null line then reads back as empty.
  EXPECT_EQ(property(u"app.commandline")->view(), longLine.substr(0, 1023));
  DSystem::setCommandLine(nullptr);
  EXPECT_EQ(property(u"app.commandline")->view(), u"");

  DSystem::setEventBasedLoop(true);
  // The flag reads as the text "true" or "false" and as the int 1 or 0.
  EXPECT_EQ(property(u"system.eventbasedloop")->view(), u"true");
  EXPECT_EQ(intProperty(u"system.eventbasedloop"), 1);
  DSystem::setEventBasedLoop(false);
  EXPECT_EQ(property(u"system.eventbasedloop")->view(), u"false");
  EXPECT_EQ(intProperty(u"system.eventbasedloop"), 0);
}

TEST_F(DSystemTest, NullKeyThrowsNullPointerException) {
  EXPECT_THROWS_CODE(ExceptionCode::NullPointerException, DSystem::getProperty(nullptr));
  EXPECT_THROWS_CODE(ExceptionCode::NullPointerException, DSystem::getIntProperty(nullptr));
}

// 0xFFFFFFFF, 2^32 and values beyond it come back unchanged, so the clock is not cut to 32 bits.
TEST_F(DSystemTest, ClockCountsInSixtyFourBitsWithoutWrapping) {
  const uint64_t cases[] = {0, 5000, 0xFFFFFFFF, uint64_t{1} << 32, (uint64_t{1} << 32) + 7, uint64_t{1} << 40};
  for (uint64_t ms : cases) {
    platform::setManualClock(ms);
    EXPECT_EQ(DSystem::currentTimeMillis(), static_cast<int64_t>(ms));
  }
  platform::setManualClock(0xFFFFFFFF);
  // 0xFFFFFFFF plus 2 must carry to 0x100000001, where a 32-bit counter would wrap to 1.
  platform::advanceManualClock(2);
  EXPECT_EQ(DSystem::currentTimeMillis(), int64_t{0x100000001});
}

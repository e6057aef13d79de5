// The user hive's files at their edges: side files SQLite cannot take as its own, a full disk, and a folder
// whose path is past what SQLite takes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/RegistryFixture.h"
#include "support/PermissionsHold.h"
#include "support/PrivateMount.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

}  // namespace

// What SQLite cannot take as its own where it keeps its files beside the settings (a FIFO, a folder, a link,
// a file that may not be read) is never opened, where a FIFO would hold the start for ever and a link would be
// written through: it is told once, what the settings file holds is still read, and writes fail; what was not
// saved is named at the end without the cause again.
TEST_F(RegistryTest, WhatIsNoPlainFileBesideTheSettingsIsToldAndNeverOpened) {
  namespace fs = std::filesystem;
  const auto fifo = [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); };
  const auto folderAt = [](const std::string& at) { fs::create_directory(at); };
  test::TempFolder outside;
  const std::string target = outside.file("target");
  const auto link = [&](const std::string& at) {
    std::ofstream(target) << "precious";
    fs::create_symlink(target, at);
  };
  const auto linkToNothing = [&](const std::string& at) { fs::create_symlink(outside.file("nothing"), at); };
  const auto unreadable = [](const std::string& at) {
    std::ofstream(at) << "x";
    fs::permissions(at, fs::perms::none);
  };
  struct Case {
    const char* what;
    const char* suffix;
    std::function<void(const std::string&)> make;
    std::string told;  // "{}" stands for the strange file's path
    bool read;         // what was saved is read
  };
  const std::string readWithout = "; the settings are read without it and changes will not be saved\n";
  const Case cases[] = {
      {"a FIFO as the write-ahead log", "-wal", fifo,
       "GlimmerHut: the settings file's write-ahead log {} is not a plain file" + readWithout, true},
      {"a FIFO as its index", "-shm", fifo,
       "GlimmerHut: the settings file's write-ahead log's index {} is not a plain file" + readWithout, true},
      {"a folder as the rollback journal", "-journal", folderAt,
       "GlimmerHut: the settings file's rollback journal {} is not a plain file" + readWithout, true},
      {"a link to a plain file as the write-ahead log", "-wal", link,
       "GlimmerHut: the settings file's write-ahead log {} is a link" + readWithout, true},
      {"a link to nothing as its index", "-shm", linkToNothing,
       "GlimmerHut: the settings file's write-ahead log's index {} is a link" + readWithout, true},
      {"a rollback journal that may not be read", "-journal", unreadable,
       "GlimmerHut: the settings file's rollback journal {} may not be read" + readWithout, true},
      {"a FIFO as the settings file and as its write-ahead log", "",
       [&](const std::string& at) {
         fifo(at);
         fifo(at + "-wal");
       },
       "GlimmerHut: the settings file {} is not a plain file; the settings are the defaults and changes will not be "
       "saved\nGlimmerHut: the settings file's write-ahead log {}-wal is not a plain file" +
           readWithout,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder data;
    platform::setDataFolder(data.path());
    const std::string hive = data.file(platform::userhive::kDatabaseName);
    HKEY key = create(u"Software\\Vandelorn\\App\\op_sfx_level");
    ASSERT_EQ(set(key, u"1", "saved"), ERROR_SUCCESS);
    RegCloseKey(key);
    platform::closeUserHive();
    std::ifstream in(hive, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    const std::string strange = hive + c.suffix;
    if (std::string(c.suffix).empty()) fs::rename(hive, hive + ".kept");
    c.make(strange);

    // As root too, a file that may not be read is one.
    test::PermissionsHold permissions;
    if (!permissions.ready()) GTEST_SKIP() << "permissions cannot be made to hold for this thread";
    testing::internal::CaptureStderr();
    for (int start = 0; start < 2; ++start) {
      key = nullptr;
      const LONG opened = RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Vandelorn\\App\\op_sfx_level", 0, 0, &key);
      EXPECT_EQ(opened == ERROR_SUCCESS, c.read);
      if (opened == ERROR_SUCCESS) {
        EXPECT_EQ(query(key, u"1"), "saved");
        EXPECT_NE(set(key, u"1", "changed"), ERROR_SUCCESS);
        RegCloseKey(key);
      }
      HKEY other = nullptr;
      EXPECT_NE(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\New", 0, nullptr, 0, 0, nullptr, &other, nullptr),
                ERROR_SUCCESS);
      EXPECT_EQ(platform::userHiveWriteTrouble(), "");
      platform::closeUserHive();
    }
    const std::string told = testing::internal::GetCapturedStderr();
    std::string wanted = c.told;
    for (size_t at; (at = wanted.find("{}")) != std::string::npos;) wanted.replace(at, 2, strange);
    EXPECT_EQ(told, wanted);  // once, though the hive was opened twice
    if (std::string(c.suffix).empty()) {
      EXPECT_EQ(fs::status(strange).type(), fs::file_type::fifo);
    } else {
      std::ifstream after(hive, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), bytes);
    }
    if (fs::exists(target)) {
      std::ifstream kept(target);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "precious");
    }
  }
}

// Where nothing holds the settings yet, a side file SQLite cannot take is all that is told: the settings are
// the defaults, and the save that fails does not name it again.
TEST_F(RegistryTest, AStrangeSideFileBesideNoSettingsFileIsToldOnce) {
  const std::string strange = hiveFile() + "-wal";
  ASSERT_EQ(mkfifo(strange.c_str(), 0600), 0);
  testing::internal::CaptureStderr();
  for (int start = 0; start < 2; ++start) {
    HKEY key = nullptr;
    EXPECT_NE(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\New", 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(platform::userHiveWriteTrouble(), "");
    platform::closeUserHive();
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "GlimmerHut: the settings file's write-ahead log " + strange +
                " is not a plain file; the settings are read without it and changes will not be saved\n");
  EXPECT_FALSE(std::filesystem::exists(hiveFile()));
}

// A full disk is named as one, once, whether it was full before the settings were opened or filled after; every
// value saved before is kept.
TEST_F(RegistryTest, AFullDiskIsNamedAsOneAndEverySaveBeforeIsKept) {
  struct Case {
    const char* what;
    bool fullBeforeOpening;
    std::string told;  // "{}" stands for the settings file's path
    bool troubleLeft;  // the failed write's cause is still to be said
  };
  const Case cases[] = {
      {"full before the settings are opened", true,
       "GlimmerHut: the settings file {} cannot be written: the disk is full; changes will not be saved\n", false},
      {"filled after they were opened", false, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder disk;
    test::PrivateMount mount(disk.path(), 1 << 20);
    if (!mount.ready()) GTEST_SKIP() << "no small disk can be mounted here: " << mount.why();
    platform::setDataFolder(disk.path());
    const std::string hive = disk.file(platform::userhive::kDatabaseName);
    HKEY key = create(u"Software\\Vandelorn\\App\\op_sfx_level");
    ASSERT_EQ(set(key, u"1", "saved"), ERROR_SUCCESS);
    RegCloseKey(key);
    if (c.fullBeforeOpening) platform::closeUserHive();
    mount.fill(0);

    testing::internal::CaptureStderr();
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Vandelorn\\App\\op_sfx_level", 0, 0, &key), ERROR_SUCCESS);
    EXPECT_EQ(query(key, u"1"), "saved");
    EXPECT_NE(set(key, u"1", "changed"), ERROR_SUCCESS);
    EXPECT_EQ(platform::userHiveWriteTrouble(), c.troubleLeft ? hive + ": the disk is full" : "");
    RegCloseKey(key);
    platform::closeUserHive();
    std::string told = c.told;
    if (const size_t at = told.find("{}"); at != std::string::npos) told.replace(at, 2, hive);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), told);

    mount.empty();
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Vandelorn\\App\\op_sfx_level", 0, 0, &key), ERROR_SUCCESS);
    EXPECT_EQ(query(key, u"1"), "saved");
    RegCloseKey(key);
    platform::closeUserHive();
    platform::setDataFolder("");
  }
}

// A folder whose settings file's path, links resolved, is past what SQLite takes keeps the settings as any other
// folder does, with SQLite's files beside the file; where the path is past what the system takes, or nothing
// reaches the file another way, the limit is named once.
TEST_F(RegistryTest, ALongDataFolderKeepsTheSettingsOrNamesTheLimit) {
  struct Case {
    const char* what;
    std::function<std::string()> dataFolder;
    std::string told;  // "" where the settings are kept; "{}" stands for the settings file's path
    bool hideProc = false;
  };
  const std::string past = "GlimmerHut: the settings cannot be kept in {}: its path is longer than the ";
  // The settings file's path is the folder's and 12 characters more ("/registry.db").
  const Case cases[] = {
      {"a folder of 600 characters", [&] { return test::deepFolder(folder.path(), 600); }, ""},
      // Short enough for SQLite, but not with the names it adds to it ("-journal").
      {"a settings file's path of 505 characters", [&] { return test::deepFolder(folder.file("505"), 493); }, ""},
      {"a settings file's path of 512 characters", [&] { return test::deepFolder(folder.file("512"), 500); }, ""},
      {"a short link to a folder of 600 characters",
       [&] {
         fs::create_directory_symlink(test::deepFolder(folder.file("linked"), 600), folder.file("short"));
         return folder.file("short");
       },
       ""},
      {"a folder whose settings file is past the system's limit", [&] { return test::deepFolder(folder.path(), 4090); },
       past + "4095 bytes this system takes\n"},
      {"a folder of 600 characters without /proc", [&] { return test::deepFolder(folder.file("hidden"), 600); },
       past + "504 bytes SQLite takes for it, and without /proc/self/fd it cannot be reached another way\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string data = c.dataFolder();
    const std::string hive = data + "/" + platform::userhive::kDatabaseName;
    platform::setDataFolder(data);
    std::optional<test::PrivateMount> proc;
    if (c.hideProc && !proc.emplace("/proc", 4096).ready())
      GTEST_SKIP() << "/proc cannot be hidden here: " << proc->why();
    testing::internal::CaptureStderr();
    for (int start = 0; start < 2; ++start) {
      HKEY key = nullptr;
      const LONG created = RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Vandelorn\\App\\kept", 0, nullptr, 0, 0,
                                           nullptr, &key, nullptr);
      EXPECT_EQ(created == ERROR_SUCCESS, c.told.empty());
      if (created != ERROR_SUCCESS) continue;
      if (start == 0) {
        EXPECT_EQ(set(key, u"1", "long"), ERROR_SUCCESS);
        // SQLite's own files lie beside the settings file, wherever the path it was given led.
        EXPECT_TRUE(fs::is_regular_file(fs::canonical(hive).string() + "-wal"));
      }
      EXPECT_EQ(query(key, u"1"), "long");
      RegCloseKey(key);
      platform::closeUserHive();
    }
    std::string told = c.told;
    if (const size_t at = told.find("{}"); at != std::string::npos) told.replace(at, 2, hive);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), told);  // once, though the hive was opened twice
  }
}

// The settings folder removed or renamed, or its file replaced, while the settings are open: a write goes to
// the settings file at the path, made again where it is gone, never only to the file open since, which nobody
// finds again. A renamed folder keeps what was saved there; a key gone with its file is gone.
TEST_F(RegistryTest, AWriteGoesToTheSettingsFileAtThePath) {
  const char16_t* const store = u"Software\\Vandelorn\\App\\canyonhs1";
  struct Case {
    const char* what;
    std::function<void(const std::string& data)> meanwhile;
    std::string before;  // what the path's file holds of the value saved before, afterwards
  };
  const Case cases[] = {
      {"the folder removed", [](const std::string& data) { fs::remove_all(data); }, "<missing>"},
      {"the folder renamed", [](const std::string& data) { fs::rename(data, data + ".old"); }, "<missing>"},
      {"the file replaced by a copy kept before",
       [](const std::string& data) { fs::rename(data + ".kept", data + "/" + platform::userhive::kDatabaseName); },
       "kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder parent;
    const std::string data = parent.file("glimmerhut");
    platform::setDataFolder(data);
    const std::string hive = data + "/" + platform::userhive::kDatabaseName;
    HKEY key = create(store);
    ASSERT_EQ(set(key, u"1", "kept"), ERROR_SUCCESS);
    RegCloseKey(key);
    platform::closeUserHive();
    fs::copy_file(hive, data + ".kept");
    key = create(store);
    ASSERT_EQ(set(key, u"1", "before"), ERROR_SUCCESS);

    c.meanwhile(data);
    testing::internal::CaptureStderr();
    if (!fs::exists(hive)) {
      // The key this handle names is not in the file made again.
      EXPECT_EQ(set(key, u"2", "after"), ERROR_KEY_DELETED);
    }
    RegCloseKey(key);
    key = create(store);
    EXPECT_EQ(set(key, u"2", "after"), ERROR_SUCCESS);
    RegCloseKey(key);
    platform::closeUserHive();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, store, 0, 0, &key), ERROR_SUCCESS);
    EXPECT_EQ(query(key, u"2"), "after");
    EXPECT_EQ(query(key, u"1"), c.before);
    RegCloseKey(key);
    platform::closeUserHive();
    if (fs::exists(data + ".old")) {
      platform::setDataFolder(data + ".old");
      ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, store, 0, 0, &key), ERROR_SUCCESS);
      EXPECT_EQ(query(key, u"1"), "before");
      EXPECT_EQ(query(key, u"2"), "<missing>");
      RegCloseKey(key);
      platform::closeUserHive();
    }
  }
}

// Where the settings file cannot be made again at its path, the write fails and stderr says why.
TEST_F(RegistryTest, ASettingsFolderThatCannotBeMadeAgainIsNamed) {
  const std::string data = folder.file("glimmerhut");
  platform::setDataFolder(data);
  HKEY key = create(u"Software\\Vandelorn\\App\\canyonhs1");
  ASSERT_EQ(set(key, u"1", "before"), ERROR_SUCCESS);
  RegCloseKey(key);
  fs::remove_all(data);
  std::ofstream(data) << "not a folder";
  testing::internal::CaptureStderr();
  key = nullptr;
  EXPECT_NE(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Vandelorn\\App\\canyonhs1", 0, nullptr, 0, 0, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("the settings cannot be kept in " + data + "/registry.db: "), std::string::npos) << told;
}

// The registry tests' fixture: the user hive in a data folder of the test's own, and the calls the tests
// make on it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/api/registry.h"
#include "platform/host/datafolder.h"
#include "platform/host/userhive.h"
#include "support/TempFolder.h"

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::setDataFolder(folder.path()); }
  void TearDown() override {
    platform::closeUserHive();
    platform::setDataFolder("");
  }

  HKEY create(const char16_t* path, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, 0, nullptr, &key, disposition), ERROR_SUCCESS);
    return key;
  }

  static LONG set(HKEY key, const char16_t* name, const std::string& bytes) {
    return RegSetValueExW(key, name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(bytes.size()));
  }

  static std::string query(HKEY key, const char16_t* name) {
    BYTE data[256];
    DWORD size = sizeof data;
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, data, &size) != ERROR_SUCCESS) return "<missing>";
    return std::string(reinterpret_cast<char*>(data), size);
  }

  // Names in enumeration order.
  static std::vector<std::u16string> names(HKEY key) {
    std::vector<std::u16string> out;
    for (DWORD i = 0;; ++i) {
      char16_t name[64];
      DWORD length = 64;
      if (RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      out.emplace_back(name, length);
    }
    return out;
  }

  // The value count as a record store asks it (no lengths).
  static DWORD valueCount(HKEY key) {
    DWORD values = 0;
    EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    return values;
  }

  static int64_t largest(HKEY key) {
    int64_t number = -1;
    EXPECT_EQ(platform::largestValueNumber(key, number), ERROR_SUCCESS);
    return number;
  }

  struct Walk {
    DWORD values = 0;
    long long largest = 0;
  };
  // What a walk over every value finds: their number, and the largest of their names read with "%d"
  // where a name buffer of 64 holds them.
  static Walk walk(HKEY key) {
    Walk found;
    for (DWORD i = 0;; ++i) {
      char16_t name[kRegistryMaxNameLength + 1];
      DWORD length = kRegistryMaxNameLength + 1;
      if (RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      ++found.values;
      if (length >= 64) continue;
      std::string narrow(name, name + length);
      long long number = 0;
      std::sscanf(narrow.c_str(), "%lld", &number);
      found.largest = std::max(found.largest, number);
    }
    return found;
  }

  std::string hiveFile() const { return folder.file(platform::userhive::kDatabaseName); }

  test::TempFolder folder;
};

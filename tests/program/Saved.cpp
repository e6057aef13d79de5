/*
 * Reads and writes record "1" of a game's store by pointing the platform's registry at a data
 * folder, opening or creating the store's key under the current user, then closing the hive and
 * clearing the folder. firstRecord works on a throwaway copy of the registry file; firstRow
 * decodes the first high-score row of such a record.
 */
#include "program/Saved.h"

#include <filesystem>

#include "platform/api/registry.h"
#include "platform/host/datafolder.h"
#include "support/TempFolder.h"

namespace saved {

namespace {

std::u16string storeKey(const char16_t* store) { return u"Software\\Vandelorn\\glimmerhut\\" + std::u16string(store); }

}  // namespace

std::string firstRecord(const std::string& registryFile, const char16_t* store) {
  test::TempFolder copy;
  // Only registry.db is copied, without its write-ahead log, so the read sees what the file alone
  // holds.
  std::filesystem::copy_file(registryFile, copy.file("registry.db"));
  platform::setDataFolder(copy.path());
  std::string record;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, storeKey(store).c_str(), 0, 0, &key) == ERROR_SUCCESS) {
    BYTE data[1024];
    DWORD size = sizeof data;
    if (RegQueryValueExW(key, u"1", nullptr, nullptr, data, &size) == ERROR_SUCCESS)
      record.assign(reinterpret_cast<const char*>(data), size);
    RegCloseKey(key);
  }
  // The hive is closed and the folder reset so that the next call opens its own file.
  platform::closeUserHive();
  platform::setDataFolder("");
  return record;
}

void writeFirstRecord(const std::string& registryFile, const char16_t* store, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(registryFile).parent_path());
  platform::setDataFolder(std::filesystem::path(registryFile).parent_path().string());
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, storeKey(store).c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr) ==
      ERROR_SUCCESS) {
    RegSetValueExW(key, u"1", 0, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()),
                   static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
  }
  platform::closeUserHive();
  platform::setDataFolder("");
}

std::pair<std::string, int32_t> firstRow(const std::string& record) {
  if (record.size() < 3) return {};
  // The name's length is two big-endian bytes after the count byte: bytes 0x00 0x05 give a 5-byte
  // name.
  const size_t length = (static_cast<uint8_t>(record[1]) << 8) | static_cast<uint8_t>(record[2]);
  // Needs the 3 header bytes, the name and 4 score bytes, so a 5-byte name needs at least 12
  // bytes.
  if (record.size() < 3 + length + 4) return {};
  uint32_t score = 0;
  // Bytes 00 00 01 2C fold to a score of 300.
  for (size_t i = 0; i < 4; ++i) score = (score << 8) | static_cast<uint8_t>(record[3 + length + i]);
  return {record.substr(3, length), static_cast<int32_t>(score)};
}

}  // namespace saved

// Registry keys of the emulated device. HKEY_LOCAL_MACHINE is built from the device configuration;
// HKEY_CURRENT_USER is handed to the user hive's database.
#include "platform/api/registry.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/device/device.h"
#include "platform/host/userhive.h"

// A handle that RegOpenKeyExW or RegCreateKeyExW allocates and RegCloseKey deletes. The two
// predefined roots are fixed pointer values with no object behind them, so every function compares
// against them before reading root or path.
struct HKEY__ {
  HKEY root;
  std::u16string path;  // lower case, "\" separated, no leading or trailing separator
};

namespace {

// The only device key below the root, written in normalise's form so it compares directly with
// resolved paths. It exists only while the device names a touch driver.
constexpr char16_t kTouchKey[] = u"hardware\\devicemap\\touch";

// Only ASCII A to Z are lowered (adding 32), so other letters keep their case. Outer backslashes
// are stripped but doubled inner ones stay, for validPath to reject. Example: u"\\Software\\Foo\\"
// becomes u"software\\foo".
std::u16string normalise(LPCWSTR subKey) {
  std::u16string path = subKey ? subKey : u"";
  for (char16_t& c : path) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  while (!path.empty() && path.front() == u'\\') path.erase(path.begin());
  while (!path.empty() && path.back() == u'\\') path.pop_back();
  return path;
}

// The empty path is the root itself and always exists. Example with a touch driver set:
// "hardware\\devicemap" is a prefix of the touch key followed by a backslash, so it exists;
// "hardware\\dev" is a prefix too, but fails the separator check.
bool machineKeyExists(const std::u16string& path) {
  if (path.empty()) return true;
  std::u16string touch = kTouchKey;
  if (platform::device().touchDriver.empty()) return false;
  // Every ancestor of the touch key exists too.
  return touch == path ||
         (touch.size() > path.size() && touch.compare(0, path.size(), path) == 0 && touch[path.size()] == u'\\');
}

// The type is reported even when no data fits. *dataSize is set to the full size before the room
// is checked, so a caller whose buffer is too small learns what to allocate. Example: size 10 with
// room 4 gives *dataSize 10, ERROR_MORE_DATA, and nothing copied.
LONG copyValue(const void* bytes, DWORD size, DWORD kind, DWORD* type, BYTE* data, DWORD* dataSize) {
  if (type) *type = kind;
  // Data without a size has no room to fill, so only a size-less, data-less query succeeds.
  if (dataSize == nullptr) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  DWORD room = *dataSize;
  *dataSize = size;
  if (data == nullptr) return ERROR_SUCCESS;
  if (room < size) return ERROR_MORE_DATA;
  if (size > 0) std::memcpy(data, bytes, size);
  return ERROR_SUCCESS;
}

// The root and full path named by a key handle and a sub-key; false for a bad handle.
bool resolve(HKEY key, LPCWSTR subKey, HKEY& root, std::u16string& path) {
  root = key;
  path = normalise(subKey);
  // The predefined roots must be caught here, before key->root is read.
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) return true;
  if (key == nullptr) return false;
  root = key->root;
  // Example: a handle on "software\\a" with sub-key "b" gives "software\\a\\b". An empty side
  // leaves the other unchanged, so no stray separator appears.
  path = key->path.empty() ? path : path.empty() ? key->path : key->path + u"\\" + path;
  return true;
}

// A user-hive key handle, or null for the device's keys and bad handles.
const std::u16string* userPath(HKEY key) {
  // The empty path stands for the hive's root; it is static, so the returned pointer stays valid.
  static const std::u16string root;
  if (key == HKEY_CURRENT_USER) return &root;
  if (key == nullptr || key == HKEY_LOCAL_MACHINE || key->root != HKEY_CURRENT_USER) return nullptr;
  return &key->path;
}

// Empty components (two separators in a row) and over-long names cannot be stored.
bool validPath(const std::u16string& path) {
  // The loop runs while start <= size, so the component after the last separator is checked too.
  // An empty path passes as the hive's root. Examples: "a\\\\b" has an empty component between its
  // separators and fails; any component of 256 characters fails.
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = std::min(path.find(u'\\', start), path.size());
    if ((end == start && !path.empty()) || end - start > kRegistryMaxNameLength) return false;
    start = end + 1;
  }
  return true;
}

// A null name and an empty one reach the same value.
std::u16string valueName(LPCWSTR name) { return name ? std::u16string(name) : std::u16string(); }

}  // namespace

// *result is cleared first, so a failing call never leaves a stale handle. User-hive keys must
// exist in the database, and openKey's error is passed on. Device keys exist only as
// machineKeyExists says. The new handle stores the full resolved path, so later sub-keys resolve
// against it without the parent.
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  HKEY root;
  std::u16string path;
  if (!resolve(key, subKey, root, path)) return ERROR_INVALID_HANDLE;
  if (root == HKEY_CURRENT_USER) {
    if (!validPath(path)) return ERROR_INVALID_PARAMETER;
    if (LONG error = platform::userhive::openKey(path); error != ERROR_SUCCESS) return error;
  } else if (root != HKEY_LOCAL_MACHINE || !machineKeyExists(path)) {
    return ERROR_FILE_NOT_FOUND;
  }
  *result = new HKEY__{root, path};
  return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM desired, SECURITY_ATTRIBUTES*, PHKEY result,
                     DWORD* disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  HKEY root;
  std::u16string path;
  if (!resolve(key, subKey, root, path)) return ERROR_INVALID_HANDLE;
  // For the device root, the original key and sub-key go to RegOpenKeyExW, which resolves them
  // again. Any failure there becomes ERROR_ACCESS_DENIED, since a missing device key cannot be
  // made.
  if (root != HKEY_CURRENT_USER) {
    // The device's keys are read-only: an existing one opens, nothing new is made.
    LONG error = RegOpenKeyExW(key, subKey, 0, desired, result);
    if (error == ERROR_SUCCESS && disposition) *disposition = REG_OPENED_EXISTING_KEY;
    return error == ERROR_SUCCESS ? error : ERROR_ACCESS_DENIED;
  }
  if (!validPath(path)) return ERROR_INVALID_PARAMETER;
  bool created = false;
  if (LONG error = platform::userhive::createKey(path, created); error != ERROR_SUCCESS) return error;
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = new HKEY__{root, path};
  return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* dataSize) {
  if (key == nullptr || key == HKEY_LOCAL_MACHINE) return ERROR_INVALID_HANDLE;
  if (const std::u16string* path = userPath(key)) {
    platform::userhive::Value value;
    if (LONG error = platform::userhive::queryValue(*path, ::valueName(valueName), value); error != ERROR_SUCCESS) {
      return error;
    }
    return copyValue(value.data.data(), static_cast<DWORD>(value.data.size()), value.type, type, data, dataSize);
  }
  // Only the touch key's drivername is served. The name is normalised, so its case is ignored. The
  // size counts the terminator: a driver of 3 characters gives (3+1)*2 = 8 bytes.
  if (key->root == HKEY_LOCAL_MACHINE && key->path == kTouchKey && valueName && normalise(valueName) == u"drivername") {
    const std::u16string& driver = platform::device().touchDriver;
    auto size = static_cast<DWORD>((driver.size() + 1) * sizeof(char16_t));
    return copyValue(driver.c_str(), size, REG_SZ, type, data, dataSize);
  }
  return ERROR_FILE_NOT_FOUND;
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  const std::u16string* path = userPath(key);
  // A null handle is a bad handle; any device key refuses writes.
  if (path == nullptr) return key == nullptr ? ERROR_INVALID_HANDLE : ERROR_ACCESS_DENIED;
  const std::u16string name = ::valueName(valueName);
  // Null data is accepted only with size 0, which stores an empty value.
  if (name.size() > kRegistryMaxNameLength || (data == nullptr && dataSize > 0)) return ERROR_INVALID_PARAMETER;
  return platform::userhive::setValue(*path, name, type, data, dataSize);
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, DWORD* nameLength, DWORD*, DWORD* type, BYTE* data,
                   DWORD* dataSize) {
  if (valueName == nullptr || nameLength == nullptr) return ERROR_INVALID_PARAMETER;
  const std::u16string* path = userPath(key);
  // Device keys enumerate as empty, so index 0 already ends the walk.
  if (path == nullptr) return key == nullptr ? ERROR_INVALID_HANDLE : ERROR_NO_MORE_ITEMS;
  platform::userhive::Value value;
  if (LONG error = platform::userhive::enumValue(*path, index, value); error != ERROR_SUCCESS) return error;
  // The room must include the terminator: with 5 characters of room, a 5-character name fails (5
  // <= 5), and *nameLength is left as it was.
  if (*nameLength <= value.name.size()) return ERROR_MORE_DATA;
  std::copy(value.name.begin(), value.name.end(), valueName);
  valueName[value.name.size()] = 0;
  *nameLength = static_cast<DWORD>(value.name.size());
  return copyValue(value.data.data(), static_cast<DWORD>(value.data.size()), value.type, type, data, dataSize);
}

LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, DWORD* classLength, DWORD*, DWORD* subKeys, DWORD* maxSubKeyLength,
                      DWORD* maxClassLength, DWORD* values, DWORD* maxValueNameLength, DWORD* maxValueLength,
                      DWORD* securityDescriptorSize, FILETIME*) {
  const std::u16string* path = userPath(key);
  if (path == nullptr) return key == nullptr ? ERROR_INVALID_HANDLE : ERROR_ACCESS_DENIED;
  platform::userhive::KeyInfo info;
  // The hive is told whether any maximum length is wanted, so it may skip computing them when none
  // is.
  const bool lengths = maxSubKeyLength != nullptr || maxValueNameLength != nullptr || maxValueLength != nullptr;
  if (LONG error = platform::userhive::queryInfo(*path, info, lengths); error != ERROR_SUCCESS) return error;
  // The class is always empty: only a terminator is written, and only when there is room for it.
  if (keyClass && classLength && *classLength > 0) keyClass[0] = 0;
  if (classLength) *classLength = 0;
  if (subKeys) *subKeys = info.subKeys;
  if (maxSubKeyLength) *maxSubKeyLength = info.maxSubKeyLength;
  if (maxClassLength) *maxClassLength = 0;
  if (values) *values = info.values;
  if (maxValueNameLength) *maxValueNameLength = info.maxValueNameLength;
  if (maxValueLength) *maxValueLength = info.maxValueLength;
  if (securityDescriptorSize) *securityDescriptorSize = 0;
  return ERROR_SUCCESS;
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName) {
  const std::u16string* path = userPath(key);
  if (path == nullptr) return key == nullptr ? ERROR_INVALID_HANDLE : ERROR_ACCESS_DENIED;
  return platform::userhive::deleteValue(*path, ::valueName(valueName));
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
  HKEY root;
  std::u16string path;
  if (!resolve(key, subKey, root, path)) return ERROR_INVALID_HANDLE;
  if (root != HKEY_CURRENT_USER) return ERROR_ACCESS_DENIED;
  // A null or empty sub-key is refused, so a handle never deletes the key it names itself.
  if (subKey == nullptr || normalise(subKey).empty()) return ERROR_INVALID_PARAMETER;
  return platform::userhive::deleteKey(path);
}

LONG RegCloseKey(HKEY key) {
  if (key == nullptr) return ERROR_INVALID_HANDLE;
  // The predefined roots are never freed. Any other non-null handle is deleted, so each one may be
  // closed only once.
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
  delete key;
  return ERROR_SUCCESS;
}

namespace platform {

void closeUserHive() { userhive::close(); }

std::string userHiveWriteTrouble() { return userhive::lastWriteTrouble(); }

LONG largestValueNumber(HKEY key, int64_t& largest) {
  // largest is set to 0 before any check, so a failing call leaves 0 in it.
  largest = 0;
  const std::u16string* path = userPath(key);
  if (path == nullptr) return key == nullptr ? ERROR_INVALID_HANDLE : ERROR_ACCESS_DENIED;
  return userhive::largestValueNumber(*path, largest);
}

}  // namespace platform

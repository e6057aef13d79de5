// Read-only file mappings for the image decoder.
#include "shell/raster/MappedFile.h"

#include <string>

#include "core/lang/DString.h"
#include "core/lang/DSystem.h"
#include "platform/api/windows.h"

namespace Raster {

namespace {

// The program's folder as the handheld names it, ending in a backslash.
std::u16string programFolder() {
  // Adds a backslash to the program folder; "\Program Files\X" becomes "\Program Files\X\", and a
  // program at the root, whose folder is empty, gets just "\".
  return std::u16string(nuv::lang::DSystem::getProperty(u"app.fullpath")->view()) + u"\\";
}

}  // namespace

bool MappedFile::open(const char16_t* path) {
  // Any earlier mapping is released first, so a failed open leaves the object closed and not
  // holding the old file.
  close();
  if (path == nullptr) return false;
  // A path starting with a backslash is used as given; any other is taken relative to the program
  // folder.
  std::u16string full = path[0] == u'\\' ? std::u16string(path) : programFolder() + path;

  file_ = CreateFileForMappingW(full.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file_ == INVALID_HANDLE_VALUE) return false;
  const DWORD size = GetFileSize(file_, nullptr);
  mapping_ = CreateFileMappingW(file_, nullptr, PAGE_READONLY, 0, 0, nullptr);
  // The size is read before the mapping is made but checked together with it, so either failure
  // closes the file handle as well.
  if (mapping_ == nullptr || size == INVALID_FILE_SIZE) {
    close();
    return false;
  }
  viewStart_ = static_cast<const uint8_t*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0));
  if (viewStart_ == nullptr) {
    close();
    return false;
  }
  // viewEnd_ points one past the last mapped byte.
  viewEnd_ = viewStart_ + size;
  return true;
}

void MappedFile::close() {
  // Undoes open in reverse order and resets every member, so close can run twice and open can call
  // it first.
  if (viewStart_ != nullptr) UnmapViewOfFile(viewStart_);
  if (mapping_ != nullptr) CloseHandle(mapping_);
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  mapping_ = nullptr;
  viewStart_ = nullptr;
  viewEnd_ = nullptr;
}

}  // namespace Raster

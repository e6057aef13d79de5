/*
 * Makes a unique folder through mkdtemp, removes it and all it holds at destruction with errors
 * ignored, and builds folder paths of an exact length.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace test {

TempFolder::TempFolder() : TempFolder(std::filesystem::temp_directory_path().string()) {}

TempFolder::TempFolder(const std::string& parent) {
  std::filesystem::create_directories(parent);
  std::string pattern = (std::filesystem::path(parent) / "glimmerhut-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string deepFolder(const std::string& parent, size_t length) {
  std::string folder = parent;
  while (folder.size() + 201 <= length) folder += "/" + std::string(200, 'd');
  // Fills out the exact length: a 20-character parent asked for 450 takes two 200-character names
  // to reach 422, then a slash and 27 letters.
  folder += "/" + std::string(length - folder.size() - 1, 'e');
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace test

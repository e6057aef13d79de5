// The game library stands on the core: none of its files includes the platform beneath the core, so that all it
// asks of the host (the settings file's trouble too) goes through the core's classes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

TEST(GameLibLayer, NoFileIncludesThePlatform) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(GH_GAMELIB_SOURCES)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    std::ifstream in(entry.path());
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      if (line.rfind("#include \"platform/", 0) == 0)
        ADD_FAILURE() << entry.path().string() << ":" << number << ": " << line;
    }
  }
  EXPECT_GT(files, 10);
}

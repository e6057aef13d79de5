// Where the program looks for its game.dat without GLIMMERHUT_DATA: beside itself, as in the build folder,
// or, installed, in the shared data folder of its prefix; where its logs go, which is never there, and what is
// said when GLIMMERHUT_DATA or a log's place is no good.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/api/file.h"
#include "platform/api/program.h"
#include "platform/host/datafolder.h"
#include "platform/host/paths.h"
#include "support/TempFolder.h"
#include "support/Variable.h"

namespace {

namespace fs = std::filesystem;

// The variable stays unset for the test and comes back afterwards.
class WithoutDataVariable {
 public:
  WithoutDataVariable() {
    if (const char* v = std::getenv("GLIMMERHUT_DATA")) saved = v;
    unsetenv("GLIMMERHUT_DATA");
  }
  ~WithoutDataVariable() {
    if (saved) setenv("GLIMMERHUT_DATA", saved->c_str(), 1);
    platform::setProgramFile("");
  }

 private:
  std::optional<std::string> saved;
};

using test::Variable;

void touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "7z";
}

}  // namespace

TEST(InstalledData, TheProgramFindsItsGameDat) {
  struct Case {
    const char* what;
    bool beside, installed;
    const char* folder;  // the program's folder after the start, below the prefix
  } cases[] = {
      {"installed: the shared data folder", false, true, "share/glimmerhut"},
      {"a game.dat beside the program wins", true, true, "bin"},
      {"only beside the program", true, false, "bin"},
      {"neither: the program's own folder, which reports the missing archive", false, false, "bin"},
  };
  WithoutDataVariable unset;
  for (const Case& c : cases) {
    test::TempFolder prefix;
    fs::create_directories(prefix.file("bin"));
    if (c.beside) touch(prefix.file("bin/game.dat"));
    if (c.installed) touch(prefix.file("share/glimmerhut/game.dat"));
    platform::setProgramFile(prefix.file("bin/glimmerhut"));
    char name[] = "glimmerhut";
    char* argv[] = {name, nullptr};
    std::u16string commandLine;
    ASSERT_EQ(platform::startProgram(1, argv, commandLine), platform::StartRefusal::kNone) << c.what;
    EXPECT_EQ(fs::path(platform::programFolder()), fs::weakly_canonical(prefix.file(c.folder))) << c.what;
  }
}

TEST(InstalledData, TheLogsGoToTheUsersStateFolderOrTheNamedDataFolder) {
  test::TempFolder home, state, named, prefix;
  touch(prefix.file("share/glimmerhut/game.dat"));
  const std::string homeLogs = home.file(".local/state/glimmerhut");
  struct Case {
    const char* what;
    const char* stateVariable;
    const char* dataVariable;
    std::string folder;
  } cases[] = {
      {"XDG_STATE_HOME", state.path().c_str(), nullptr, state.file("glimmerhut")},
      {"without XDG_STATE_HOME, below the home folder", nullptr, nullptr, homeLogs},
      {"a relative XDG_STATE_HOME is ignored", "relative/state", nullptr, homeLogs},
      {"GLIMMERHUT_DATA", state.path().c_str(), named.path().c_str(), named.path()},
  };
  Variable homeVariable("HOME", home.path().c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Variable stateVariable("XDG_STATE_HOME", c.stateVariable);
    Variable dataVariable("GLIMMERHUT_DATA", c.dataVariable);
    platform::setLogFolder("");
    platform::setProgramFile(prefix.file("bin/glimmerhut"));
    char name[] = "glimmerhut";
    char* argv[] = {name, nullptr};
    std::u16string commandLine;
    ASSERT_EQ(platform::startProgram(1, argv, commandLine), platform::StartRefusal::kNone);
    // Made when asked for, in the handheld's form.
    EXPECT_EQ(platform::makeLogFolder(), platform::toDevicePath(c.folder) + u"\\");
    EXPECT_TRUE(fs::is_directory(c.folder));
    fs::remove_all(homeLogs);
  }
  platform::setLogFolder("");
  platform::setProgramFile("");
}

// GLIMMERHUT_DATA must name a folder that is there: anything else is said as what it is, the start is refused,
// and nothing is made for it, not even a folder on the way.
TEST(InstalledData, ADataVariableThatNamesNoFolderIsRefusedAndMakesNothing) {
  test::TempFolder top;
  std::ofstream(top.file("game.dat")) << "7z";
  fs::create_directory(top.file("gd"));
  fs::create_symlink(top.file("gone"), top.file("link"));
  struct Case {
    const char* what;
    std::string variable;
    std::string said;  // "" for a start that goes on
  };
  const std::string refused = "GlimmerHut: the start failed: GLIMMERHUT_DATA ";
  const Case cases[] = {
      {"a folder", top.file("gd"), ""},
      {"a folder through one that is there", top.file("gd/../gd"), ""},
      {"a file", top.file("game.dat"), refused + "names a file, not a folder: " + top.file("game.dat") + "\n"},
      {"a folder that is not there", top.file("missing"),
       refused + "names a folder that does not exist: " + top.file("missing") + "\n"},
      {"a folder through one that is not there", top.file("x/../gd"),
       refused + "names a folder that does not exist: " + top.file("x/../gd") + "\n"},
      {"a link to nothing", top.file("link"), refused + "names a link to nothing: " + top.file("link") + "\n"},
  };
  const auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(top.path())) names.push_back(entry.path().string());
    return names;
  };
  const std::vector<std::string> before = listing();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Variable dataVariable("GLIMMERHUT_DATA", c.variable.c_str());
    char name[] = "glimmerhut";
    char* argv[] = {name, nullptr};
    std::u16string commandLine;
    testing::internal::CaptureStderr();
    const platform::StartRefusal refusal = platform::startProgram(1, argv, commandLine);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    EXPECT_EQ(refusal, c.said.empty() ? platform::StartRefusal::kNone : platform::StartRefusal::kDataFolder);
    EXPECT_EQ(listing(), before);
  }
  platform::setLogFolder("");
  platform::setProgramFile("");
}

// A log that cannot be had is named as what stands in its way; "its folder is missing" only when it is.
TEST(InstalledData, ALostLogIsNamedAsWhatStandsInItsWay) {
  test::TempFolder top;
  std::ofstream(top.file("plain")) << "a file";
  std::ofstream(top.file("kept.txt")) << "a log";
  fs::create_symlink(top.file("nowhere/log.txt"), top.file("dangling.txt"));
  fs::create_symlink(top.file("nowhere"), top.file("gone"));
  struct Case {
    const char* what;
    std::string log;
    DWORD error;  // 0: what opening the log for writing gives
    std::string said;
  };
  const Case cases[] = {
      {"a missing folder", top.file("missing/log.txt"), 0,
       top.file("missing/log.txt") + " cannot be made: its folder is missing"},
      {"a file in the way", top.file("plain/log.txt"), 0,
       top.file("plain/log.txt") + " cannot be made: " + top.file("plain") + " is a file, not a folder"},
      {"a file further up the way", top.file("plain/logs/log.txt"), 0,
       top.file("plain/logs/log.txt") + " cannot be made: " + top.file("plain") + " is a file, not a folder"},
      {"a link to nothing as the log", top.file("dangling.txt"), 0,
       top.file("dangling.txt") + " is a link to " + top.file("nowhere/log.txt") + ", which is not there"},
      {"a link to nothing as its folder", top.file("gone/log.txt"), 0,
       top.file("gone/log.txt") + " cannot be made: " + top.file("gone") + " is a link to " + top.file("nowhere") +
           ", which is not there"},
      // As the file calls answer a user without write permission (root has it everywhere).
      {"a folder that may not be written", top.file("log.txt"), ERROR_ACCESS_DENIED,
       top.file("log.txt") + " cannot be made: its folder " + top.path() + " may not be written"},
      {"a file that may not be written", top.file("kept.txt"), ERROR_ACCESS_DENIED,
       top.file("kept.txt") + " may not be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string log = platform::toDevicePath(c.log);
    DWORD error = c.error;
    if (error == 0) {
      HANDLE file = CreateFileW(log.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_EQ(file, INVALID_HANDLE_VALUE);
      error = GetLastError();
    }
    EXPECT_EQ(platform::logFileFailure(log, error), c.said);
  }
}

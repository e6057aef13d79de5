// The host side of starting the program.
#include "platform/api/program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/api/file.h"
#include "platform/api/registry.h"
#include "platform/api/waveout.h"
#include "platform/host/browser.h"
#include "platform/host/datafolder.h"
#include "platform/host/desktop.h"
#include "platform/host/files.h"
#include "platform/host/paths.h"
#include "platform/host/text.h"
#include "platform/seam/script.h"

namespace platform {

namespace {

// The program file is taken to lie in the data folder, so everything beside it is looked for there.
constexpr const char* kProgramName = "/glimmerhut";
constexpr const char* kArchiveName = "/game.dat";
// Where an installed program's data lies, from the program's folder: <prefix>/bin to <prefix>/share.
constexpr const char* kInstalledData = "/../share/glimmerhut";

// An installed program takes its shared data folder as its own; a game.dat beside the program wins.
void findInstalledData() {
  namespace fs = std::filesystem;
  std::error_code error;
  const std::string folder = programFolder();
  if (fs::exists(folder + kArchiveName, error)) return;
  const fs::path installed = fs::weakly_canonical(folder + kInstalledData, error);
  if (!error && fs::exists(installed.string() + kArchiveName, error)) setProgramFile(installed.string() + kProgramName);
}

// "PATH is a link to TARGET, which is not there" for a link that leads nowhere, else "".
std::string linkToNothing(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(path, error)) || fs::exists(fs::status(path, error))) return "";
  return path + " is a link to " + fs::read_symlink(path, error).string() + ", which is not there";
}

// Why no file can be made in the folder: the nearest thing on its way that stands there but is no folder, or
// the nearest folder there when the missing ones may not be made in it; else the folder is missing.
std::string whyNoFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  for (fs::path on = folder; !on.empty(); on = on.parent_path()) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(on, error))) {
      if (on == on.parent_path()) break;
      continue;
    }
    if (const std::string link = linkToNothing(on); !link.empty()) return link;
    const fs::file_status status = fs::status(on, error);
    if (fs::is_regular_file(status)) return on.string() + " is a file, not a folder";
    if (!fs::is_directory(status)) return on.string() + " is not a folder";
    if (on != folder && !mayWriteHostFolder(on.string())) return on.string() + " may not be written";
    break;
  }
  return "its folder is missing";
}

// Why the folder GLIMMERHUT_DATA names cannot be the program's, or "" when it is a folder that is there.
// Nothing is made for it: a mistyped name must not leave folders behind.
std::string dataFolderRefusal(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(folder, error);
  if (fs::is_directory(status)) return "";
  if (fs::is_regular_file(status)) return "names a file, not a folder: " + folder;
  if (!linkToNothing(folder).empty()) return "names a link to nothing: " + folder;
  if (error == std::errc::filename_too_long)
    return "names a path longer than the " + std::to_string(longestHostPath()) + " bytes this system takes";
  if (error == std::errc::permission_denied) return "names a folder that may not be looked into: " + folder;
  if (!fs::exists(status)) return "names a folder that does not exist: " + folder;
  return "names something that is not a folder: " + folder;
}

}  // namespace

StartRefusal startProgram(int argc, char** argv, std::u16string& commandLine) {
  if (const char* data = std::getenv("GLIMMERHUT_DATA"); data && *data) {
    // A relative folder is taken from the current folder at the start, as any program takes a relative path.
    std::error_code noCurrentFolder;
    const std::filesystem::path whole = std::filesystem::absolute(data, noCurrentFolder);
    std::string folder = noCurrentFolder ? std::string(data) : whole.string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (const std::string refusal = dataFolderRefusal(folder); !refusal.empty()) {
      std::fprintf(stderr, "GlimmerHut: the start failed: GLIMMERHUT_DATA %s\n", refusal.c_str());
      return StartRefusal::kDataFolder;
    }
    setProgramFile(folder + kProgramName);
    setLogFolder(folder);
  } else {
    findInstalledData();
  }
  // Headless means no sound card either: the output goes to the null device unless one is named.
  const char* headless = std::getenv("GLIMMERHUT_HEADLESS");
  const bool soundless = headless && *headless && std::string(headless) != "0";
  if (const char* audio = std::getenv("GLIMMERHUT_AUDIO"); audio && !isAudioDriver(audio)) {
    std::fprintf(stderr, "GlimmerHut: unknown sound device \"%s\", %s\n", audio,
                 soundless ? "using \"null\"" : "choosing one automatically");
    unsetenv("GLIMMERHUT_AUDIO");
  }
  if (soundless) setenv("GLIMMERHUT_AUDIO", "null", 0);
  if (const char* script = std::getenv("GLIMMERHUT_SCRIPT"); script && *script) {
    std::string error;
    if (!startScript(script, error)) {
      std::fprintf(stderr, "GlimmerHut: %s\n", error.c_str());
      return StartRefusal::kScript;
    }
  }
  commandLine.clear();
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += u' ';
    commandLine += fromUtf8(argv[i]);
  }
  return StartRefusal::kNone;
}

std::u16string makeLogFolder() {
  const std::string folder = platform::logFolder();
  std::error_code ignored;
  // A folder that cannot be made loses the lines, as a log file that cannot be opened does.
  std::filesystem::create_directories(folder, ignored);
  std::u16string device = toDevicePath(folder);
  if (device.back() != u'\\') device += u'\\';
  return device;
}

std::string logFileFailure(const std::u16string& path, DWORD error) {
  namespace fs = std::filesystem;
  const std::string host = toHostPath(path);
  if (const std::string link = linkToNothing(host); !link.empty()) return link;
  if (hostPathExists(host) && !isHostRegularFile(host)) return host + " is not a file";
  const std::string folder = fs::path(host).parent_path().string();
  switch (error) {
    case ERROR_FILE_NOT_FOUND:  // a creation fails so only when something on the way is missing
    case ERROR_PATH_NOT_FOUND:
      return host + " cannot be made: " + whyNoFolder(folder);
    case ERROR_ACCESS_DENIED:
      return hostPathExists(host) ? host + " may not be written"
                                  : host + " cannot be made: its folder " + folder + " may not be written";
    case ERROR_DISK_FULL:
      return host + " cannot be written: the disk is full";
    case ERROR_FILENAME_EXCED_RANGE:
      return host + " cannot be made: its path is longer than the " + std::to_string(longestHostPath()) +
             " bytes this system takes";
    default:
      return host + " cannot be written";
  }
}

void sayLogLost(const std::u16string& path, DWORD error) {
  std::fprintf(stderr, "GlimmerHut: the log %s; its lines are lost\n", logFileFailure(path, error).c_str());
}

void endProgram() {
  closeUserHive();
  // Browsers still running go on beside the program's end; those already ended are told.
  noteEndedBrowsers();
}

bool displayWasLost() { return desktopDisplayLost(); }

}  // namespace platform

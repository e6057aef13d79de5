// The program's output and error logs: whether they are wanted, where they go, and what a log that
// cannot be had costs.
#include "shell/log/ProgramLogs.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "core/io/DFileOutputStream.h"
#include "core/io/DPrintStream.h"
#include "core/lang/DExceptionBase.h"
#include "core/lang/DSystem.h"
#include "platform/api/file.h"
#include "platform/api/program.h"
#include "shell/log/LogFileStream.h"

namespace shell {

namespace {

using nuv::io::DFileOutputStream;
using nuv::io::DPrintStream;
using nuv::lang::DExceptionBase;
using nuv::lang::DSystem;

constexpr std::u16string_view kLogSwitch = u"uselog.txt";

// Whether something other than a file lies at the path: it is never opened, a FIFO would hold the start.
bool holdsNoFile(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && attributes != FILE_ATTRIBUTE_NORMAL;
}

// Whether the file at the path switches logging on; something else by that name does not, and is said.
bool isLogSwitch(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == FILE_ATTRIBUTE_NORMAL) return true;
  if (attributes != INVALID_FILE_ATTRIBUTES)
    std::fprintf(stderr, "GlimmerHut: %s; it turns no logs on\n", platform::logFileFailure(path, 0).c_str());
  return false;
}

// Logging is on when a file "uselog.txt" lies beside the program, where the handheld has it, or in the log
// folder; the logs it turns on go to the log folder either way.
bool loggingWanted(const std::u16string& logFolder) {
  const std::u16string inLogFolder = logFolder + std::u16string(kLogSwitch);
  const std::u16string besideProgram =
      std::u16string(DSystem::getProperty(u"app.fullpath")->view()) + u"\\" + std::u16string(kLogSwitch);
  bool wanted = isLogSwitch(inLogFolder);
  if (besideProgram != inLogFolder) wanted |= isLogSwitch(besideProgram);
  return wanted;
}

// A log where something other than a file lies is lost, and said; one that cannot be made throws. A write
// that fails later loses the log too, and never the game that wrote the line.
nuv::io::DOutputStreamPtr openLog(const std::u16string& path) {
  if (holdsNoFile(path)) {
    platform::sayLogLost(path, 0);
    return nullptr;
  }
  return new LogFileStream(DFileOutputStream::openPath(path), path);
}

}  // namespace

bool openProgramLogs() {
  std::u16string opening;  // the log being opened
  try {
    // In the user's log folder, never beside an installed program.
    const std::u16string folder = platform::makeLogFolder();
    const bool logging = loggingWanted(folder);
    opening = folder + u"doutput.txt";
    DSystem::out = new DPrintStream(logging ? openLog(opening) : nullptr);
    opening = folder + u"derror.txt";
    DSystem::err = new DPrintStream(logging ? openLog(opening) : nullptr);
  } catch (DExceptionBase* e) {
    const DWORD error = GetLastError();
    std::unique_ptr<DExceptionBase> owned = nuv::lang::catchException(e, nuv::lang::ExceptionCode::IOException);
    std::fprintf(stderr, "GlimmerHut: the start failed: the log %s\n",
                 platform::logFileFailure(opening, error).c_str());
    return false;
  }
  return true;
}

void closeProgramLogs() {
  DSystem::out = nullptr;
  DSystem::err = nullptr;
}

}  // namespace shell

// The program's output and error logs: a log whose writes fail loses its lines, said once, and the game that
// printed the line goes on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/io/DPrintStream.h"
#include "core/lang/DSystem.h"
#include "platform/host/datafolder.h"
#include "platform/host/paths.h"
#include "shell/log/ProgramLogs.h"
#include "support/Exceptions.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

namespace {

using nuv::lang::DSystem;

// The logs are opened as the start opens them; a full disk (here the largest file the process may write)
// then fails every write.
TEST(ProgramLogsTest, ALogWhoseWritesFailLosesItsLinesAndNeverThrows) {
  test::TempFolder folder;
  platform::setProgramFile(folder.file("glimmerhut"));
  platform::setLogFolder(folder.path());
  std::ofstream(folder.file("uselog.txt")).put('\n');
  bool opened = false;
  uint32_t thrown = 0;
  const std::string said = test::saidUnderFileSizeLimit(0, [&] {
    opened = shell::openProgramLogs();
    if (!opened) return;
    thrown = test::thrownCode([] {
      for (int line = 0; line < 2; ++line) {
        DSystem::out->println(u"a line of the game's");
        DSystem::err->println(u"a line of the game's");
      }
    });
  });
  shell::closeProgramLogs();
  EXPECT_TRUE(opened) << said;
  EXPECT_EQ(thrown, 0u);
  EXPECT_EQ(said, "GlimmerHut: the log " + folder.file("doutput.txt") +
                      " cannot be written; its lines are lost\n"
                      "GlimmerHut: the log " +
                      folder.file("derror.txt") + " cannot be written; its lines are lost\n");
  platform::setLogFolder("");
  platform::setProgramFile("");
}

}  // namespace

// The program's output and error logs, DSystem::out and DSystem::err: written only where a file
// "uselog.txt" asks for them, into the user's log folder, and never a cause for a game to fail once open.
#pragma once

namespace shell {

// Makes DSystem::out and DSystem::err: print streams over doutput.txt and derror.txt in the log folder
// (platform::makeLogFolder) when a "uselog.txt" lies there or beside the program, else over nothing. A
// log where something other than a file lies is lost, and said. False, with the reason on stderr, when a
// log asked for cannot be made at all; exceptions other than an IOException pass on.
bool openProgramLogs();
// Lets both streams go.
void closeProgramLogs();

}  // namespace shell

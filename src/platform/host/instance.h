// One running program per user and data folder: the running instance publishes its window, a later start
// finds it and asks it to come to the front.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The lock through which (class, title) is claimed: in $XDG_RUNTIME_DIR, else in a folder of the user's own
// in the temporary folder (/tmp/glimmerhut-UID, made when missing), which nobody else may write.
std::string instanceLockPath(std::u16string_view className, std::u16string_view title);
// Where that folder is made without XDG_RUNTIME_DIR; "" goes back to /tmp (for tests).
void setTemporaryFolder(std::string hostPath);

// Claims the window (class, title) for this process; false when another process holds it. A lock that is not
// a plain file of the user's own (a link, a FIFO, a folder), or a lock folder that others may write, is said
// once, never opened through nor waited on, and the claim goes on without the single-instance rule. The first
// claim handles the signals that bring requests (signals.h).
bool publishWindow(std::u16string_view className, std::u16string_view title);
void unpublishWindow();
// The process id of another instance holding (class, title), -1 when it cannot be told, 0 when none.
int findPublishedWindow(std::u16string_view className, std::u16string_view title);
// Seam for tests: called in publishWindow between opening the lock and locking it, where another start may
// remove the file or claim it first; an empty one for none.
void setLockOpenedHook(std::function<void()> hook);

}  // namespace platform

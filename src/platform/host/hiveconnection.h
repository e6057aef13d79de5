// The user hive's connection to its settings file: opening it (read alone where it may not be written), the
// counts it keeps, its trouble told once, and what every registry call shares. Internal to userhive.cpp.
#pragma once

#include <sqlite3.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/host/hivelock.h"
#include "platform/types.h"

// The number a value name reads as with "%d", names of 64 characters or more passed over; the text is
// that of the index of the counts, so that the registry's queries find it there.
#define GH_VALUE_NUMBER "CASE WHEN length(name) < 64 THEN CAST(name AS INTEGER) ELSE 0 END"

namespace platform::userhive {

// Held while any call on the hive runs.
extern std::mutex hiveLock;
extern sqlite3* db;               // guarded by hiveLock
extern bool readOnly;             // guarded by hiveLock: db was opened for reading only
extern bool counted;              // guarded by hiveLock: db keeps a count of values per key
extern std::string readOnlyWhy;   // guarded by hiveLock: why db was opened for reading only
extern std::string writeTrouble;  // guarded by hiveLock: why the last write that failed did
extern bool writeTroubleTold;     // guarded by hiveLock: stderr has said writeTrouble's cause

// Another process (a second instance, a tool) may hold the file's lock.
extern LockWaits lockWaits;  // guarded by hiveLock

// A statement of db kept once prepared, found again by its text: each is a literal of userhive.cpp, so its
// address names it. Preparing costs more than most registry calls it serves.
struct Prepared {
  const char* sql;
  sqlite3_stmt* stmt;
  bool inUse;
};
extern std::vector<Prepared> prepared;  // guarded by hiveLock

// Opens (creating when needed) the database of the current data folder; null, with the error to return,
// when it cannot be used. A hive that may not be written still shows what it holds. For a write, the
// database open is opened again where the file at its path is no longer the one it has open.
sqlite3* database(LONG& failure, bool writing);
// Lets go of db and the statements kept of it.
void closeDb();

// Every statement's result passes here (LockWaits::answered).
int answered(int code);
// What a read or a write that failed with the code returns; a write's reason is kept in writeTrouble.
LONG readFailure(int code);
LONG writeFailure(int code);
// What a write to a hive opened for reading only returns; its reason, said at the opening, is kept.
LONG readOnlyFailure();
// writeTrouble where stderr has not said its cause yet, else "".
std::string untoldWriteTrouble();

}  // namespace platform::userhive

// The user hive's connection to its settings file and all the hive keeps beside it: opening the file (read
// alone where it may not be written), the counts it keeps, the statements prepared, its trouble told once, the
// waits for another program's lock, and the lock every registry call holds. Internal to userhive.cpp.
#pragma once

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/hivelock.h"
#include "platform/host/hivepath.h"
#include "platform/host/saidonce.h"
#include "platform/types.h"

// The number a value name reads as with "%d", names of 64 characters or more passed over; the text is
// that of the index of the counts, so that the registry's queries find it there.
#define GH_VALUE_NUMBER "CASE WHEN length(name) < 64 THEN CAST(name AS INTEGER) ELSE 0 END"

namespace platform::userhive {

// The one connection of the process (hive()). Every call on the hive holds lock() while it runs; every other
// member is called only with it held.
class HiveConnection {
 public:
  // Where statement() keeps no statement.
  static constexpr size_t kNotKept = SIZE_MAX;

  std::mutex& lock() { return lock_; }

  // Opens (creating when needed) the database of the current data folder; null, with the error to return,
  // when it cannot be used. A hive that may not be written still shows what it holds. For a write, the
  // database open is opened again where the file at its path is no longer the one it has open.
  sqlite3* database(LONG& failure, bool writing);
  // Lets go of the database and the statements kept of it.
  void close();

  // Whether the database was opened for reading only, and whether it keeps a count of values per key.
  bool readOnly() const { return readOnly_; }
  bool counted() const { return counted_; }

  // Every statement's result passes here (LockWaits::answered).
  int answered(int code) { return lockWaits_.answered(code); }
  // Whether the statements that run now belong to a write.
  void setWriting(bool writing) { lockWaits_.setWriting(writing); }
  void setWaitClock(WaitClock clock) { lockWaits_.setClock(std::move(clock)); }

  // What a write that failed with the code returns; its reason is kept for lastWriteTrouble.
  LONG writeFailure(int code);
  // What a write to a hive opened for reading only returns; its reason, said at the opening, is kept.
  LONG readOnlyFailure();
  // Why the last write that failed did, where stderr has not said its cause yet, else "".
  std::string untoldWriteTrouble() const { return writeTroubleTold_ ? "" : writeTrouble_; }

  // A statement of the text on the connection, marked in use: one kept of the database and not in use, else
  // one prepared anew, kept where it can be (slot says where; kNotKept where it is not). Null, with the code of
  // the failure, where it cannot be prepared. Each text is a literal of userhive.cpp, so its address names it;
  // preparing costs more than most registry calls it serves.
  sqlite3_stmt* statement(sqlite3* connection, const char* sql, size_t& slot, int& failure);
  // Gives back a statement of statement(): reset and kept for the next, or finalised where it was not kept.
  void giveBack(sqlite3_stmt* stmt, size_t slot);

 private:
  struct Prepared {
    const char* sql;
    sqlite3_stmt* stmt;
    bool inUse;
  };

  void toldTrouble(const std::string& why);
  bool stillAtPath(const std::string& file) const;
  std::string strangeSideFiles(const std::string& named);
  sqlite3* openHive(const std::string& file, int& code, std::string& reason);
  sqlite3* openForReading(const std::string& name, int flags);
  sqlite3* openUnchanging(const std::string& file);
  sqlite3* openReadOnly(const std::string& file);
  bool hasCounts(sqlite3* connection);
  bool makeCounts(sqlite3* connection);

  // Held while any call on the hive runs.
  std::mutex lock_;
  sqlite3* db_ = nullptr;           // guarded by lock_
  bool readOnly_ = false;           // guarded by lock_: db_ was opened for reading only
  std::string readOnlyWhy_;         // guarded by lock_: why db_ was opened for reading only
  bool counted_ = false;            // guarded by lock_: db_ keeps the counts of kCountsSchema
  std::string dbFolder_;            // guarded by lock_: the data folder db_ was opened in
  HivePath dbPath_;                 // guarded by lock_: how db_'s file is reached
  struct stat dbFile_ {};           // guarded by lock_: the file db_ has open, as it was found at its path
  std::vector<Prepared> prepared_;  // guarded by lock_: the statements kept of db_
  std::string writeTrouble_;        // guarded by lock_: why the last write that failed did
  bool writeTroubleTold_ = false;   // guarded by lock_: stderr has said writeTrouble_'s cause
  // Another process (a second instance, a tool) may hold the file's lock.
  LockWaits lockWaits_;  // guarded by lock_
  SaidOnce said_;        // what has been told of the settings file's trouble
};

// The process's connection to the user hive.
HiveConnection& hive();

// What a read that failed with the code returns.
LONG readFailure(int code);

}  // namespace platform::userhive

// The user hive's connection to its settings file: opened for writing, or read alone where it may not be
// written, with its trouble told once.
#include "platform/host/hiveconnection.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/host/datafolder.h"
#include "platform/host/files.h"
#include "platform/host/hivefiles.h"
#include "platform/host/hivelock.h"
#include "platform/host/hivepath.h"
#include "platform/host/userhive.h"

namespace platform::userhive {

namespace {

// Values keep the order they were first written in (their rowid), as enumeration reports them.
constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS keys(path TEXT PRIMARY KEY, parent TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS keys_parent ON keys(parent);"
    "CREATE TABLE IF NOT EXISTS vals(key TEXT NOT NULL, fold TEXT NOT NULL, name TEXT NOT NULL,"
    " type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(key, fold));";

// What keeps a key's count of values and its largest value number from costing a scan of its values:
// a count per key kept by triggers, and an index of the numbers. The database keeps them itself, so
// they stay right whichever program writes it. Made in one transaction; a hive made before them gets
// its counts from the values it holds.
constexpr char kCountsSchema[] =
    "CREATE TABLE IF NOT EXISTS counts(key TEXT PRIMARY KEY, n INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS vals_number ON vals(key, " GH_VALUE_NUMBER
    ");"
    "CREATE TRIGGER IF NOT EXISTS vals_added AFTER INSERT ON vals BEGIN"
    " INSERT INTO counts(key, n) VALUES(new.key, 1) ON CONFLICT(key) DO UPDATE SET n = n + 1; END;"
    "CREATE TRIGGER IF NOT EXISTS vals_removed AFTER DELETE ON vals BEGIN"
    " UPDATE counts SET n = n - 1 WHERE key = old.key; END;"
    "CREATE TRIGGER IF NOT EXISTS keys_removed AFTER DELETE ON keys BEGIN"
    " DELETE FROM counts WHERE key = old.path; END;"
    "INSERT OR REPLACE INTO counts(key, n) SELECT key, count(*) FROM vals GROUP BY key;";
// The last of them made: when it is there, all are.
constexpr char kCountsMade[] = "SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = 'keys_removed'";

bool isBusy(int code) { return LockWaits::isBusy(code); }

// Why a call on the connection failed with the code, in words: a full disk as such, however SQLite met it.
std::string reasonOf(sqlite3* connection, int code) {
  const int primary = code & 0xFF;
  const bool system = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
  if (primary == SQLITE_FULL || (system && connection != nullptr && sqlite3_system_errno(connection) == ENOSPC))
    return "the disk is full";
  return connection != nullptr && sqlite3_errcode(connection) == code ? sqlite3_errmsg(connection)
                                                                      : sqlite3_errstr(code);
}

// The process's one connection, reached through hive().
HiveConnection connection;

}  // namespace

HiveConnection& hive() { return connection; }

LONG readFailure(int code) { return isBusy(code) ? ERROR_BUSY : ERROR_BADDB; }

// Why writes fail, where said_ has said it: the end's list of what was not saved need not say it again.
void HiveConnection::toldTrouble(const std::string& why) {
  writeTrouble_ = why;
  writeTroubleTold_ = true;
}

// Whether the settings file's path still holds the file db_ has open. A folder removed or a file put in its
// place while the program runs leaves db_ writing to a file nobody finds again.
bool HiveConnection::stillAtPath(const std::string& file) const {
  struct stat there;
  return ::stat(file.c_str(), &there) == 0 && sameFile(there, dbFile_);
}

// What among the settings file's side files SQLite cannot use as its own (not a plain file, a link, one that
// may not be read), each told once with its path beside the named file. Why the settings cannot be written
// then, or "".
std::string HiveConnection::strangeSideFiles(const std::string& named) {
  std::string why;
  for (const SideFile& side : kSideFiles) {
    const std::string trouble = sideFileTrouble(dbPath_.reach() + side.suffix);
    if (trouble.empty()) continue;
    const std::string path = named + side.suffix;
    said_.say("the settings file's " + std::string(side.what) + " " + path + " " + trouble +
              "; the settings are read without it and changes will not be saved");
    if (why.empty()) why = path + " " + trouble;
  }
  return why;
}

// Opens the file as the hive's database; null, with SQLite's error code and reason, when it cannot be used.
sqlite3* HiveConnection::openHive(const std::string& file, int& code, std::string& reason) {
  sqlite3* opened = nullptr;
  code = sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                         dbPath_.vfs());
  if (code == SQLITE_OK) {
    sqlite3_busy_handler(opened, LockWaits::handler, &lockWaits_);
    // WAL with full sync: a committed value survives a power cut, a torn write is never seen.
    code =
        answered(sqlite3_exec(opened, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr));
    if (code == SQLITE_OK) code = answered(sqlite3_exec(opened, kSchema, nullptr, nullptr, nullptr));
    if (code == SQLITE_OK) return opened;
  }
  reason = reasonOf(opened, code);
  sqlite3_close(opened);
  return nullptr;
}

sqlite3* HiveConnection::openForReading(const std::string& name, int flags) {
  sqlite3* opened = nullptr;
  if (sqlite3_open_v2(name.c_str(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX | flags, dbPath_.vfs()) ==
      SQLITE_OK) {
    sqlite3_busy_handler(opened, LockWaits::handler, &lockWaits_);
    // The open itself reads nothing; a hive that cannot be read shows here.
    if (sqlite3_exec(opened, "SELECT 1 FROM keys LIMIT 1; SELECT 1 FROM vals LIMIT 1;", nullptr, nullptr, nullptr) ==
        SQLITE_OK)
      return opened;
  }
  sqlite3_close(opened);
  return nullptr;
}

// Reads the file as one that nobody changes: SQLite opens nothing beside it.
sqlite3* HiveConnection::openUnchanging(const std::string& file) {
  return openForReading(fileUri(file, "immutable=1"), SQLITE_OPEN_URI);
}

// A hive that may not be written is read as it is. In a folder that may not be written either, the
// write-ahead log's shared index cannot be made, and the file is read as one that nobody changes.
sqlite3* HiveConnection::openReadOnly(const std::string& file) {
  sqlite3* opened = openForReading(file, 0);
  return opened ? opened : openUnchanging(file);
}

bool HiveConnection::hasCounts(sqlite3* connection) {
  sqlite3_stmt* find = nullptr;
  const bool found = answered(sqlite3_prepare_v2(connection, kCountsMade, -1, &find, nullptr)) == SQLITE_OK &&
                     answered(sqlite3_step(find)) == SQLITE_ROW;
  sqlite3_finalize(find);
  return found;
}

// Adds the counts to a hive made without them. False when the hive goes on without them for now: it
// cannot be written (another process holds it, or it is read-only).
bool HiveConnection::makeCounts(sqlite3* connection) {
  if (hasCounts(connection)) return true;
  lockWaits_.setWriting(true);
  int code = answered(sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
  if (code == SQLITE_OK) {
    code = answered(sqlite3_exec(connection, kCountsSchema, nullptr, nullptr, nullptr));
    if (code == SQLITE_OK) code = answered(sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr));
    if (code != SQLITE_OK) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  lockWaits_.setWriting(false);
  return code == SQLITE_OK;
}

void HiveConnection::close() {
  for (const Prepared& p : prepared_) sqlite3_finalize(p.stmt);
  prepared_.clear();
  // SQLite leaves the write-ahead log of a file no longer at its path where it is, to be read as the log of
  // whatever file lies there next; emptied into its own file first, it holds nothing to read.
  if (db_ && !readOnly_ && !stillAtPath(dbFolder_ + "/" + kDatabaseName))
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  readOnly_ = false;
  readOnlyWhy_.clear();
  counted_ = false;
  dbFolder_.clear();
  dbPath_ = HivePath();
  dbFile_ = {};
}

LONG HiveConnection::writeFailure(int code) {
  writeTrouble_ = lockWaits_.file() + (isBusy(code) ? " is held by another program" : ": " + reasonOf(db_, code));
  writeTroubleTold_ = false;
  return isBusy(code) ? ERROR_BUSY : ERROR_REGISTRY_IO_FAILED;
}

LONG HiveConnection::readOnlyFailure() {
  toldTrouble(readOnlyWhy_);
  return ERROR_ACCESS_DENIED;
}

sqlite3_stmt* HiveConnection::statement(sqlite3* connection, const char* sql, size_t& slot, int& failure) {
  slot = kNotKept;
  for (size_t i = 0; i < prepared_.size() && connection == db_; ++i) {
    if (prepared_[i].sql == sql && !prepared_[i].inUse) {
      prepared_[i].inUse = true;
      slot = i;
      return prepared_[i].stmt;
    }
  }
  // Preparing reads the schema, which another process's lock may keep from it too.
  sqlite3_stmt* stmt = nullptr;
  failure = answered(sqlite3_prepare_v3(connection, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr));
  if (failure != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return nullptr;
  }
  if (connection != db_) return stmt;
  try {
    prepared_.push_back({sql, stmt, true});
    slot = prepared_.size() - 1;
  } catch (const std::bad_alloc&) {
  }
  return stmt;
}

void HiveConnection::giveBack(sqlite3_stmt* stmt, size_t slot) {
  if (slot == kNotKept) {
    sqlite3_finalize(stmt);
    return;
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  prepared_[slot].inUse = false;
}

sqlite3* HiveConnection::database(LONG& failure, bool writing) {
  failure = ERROR_BADDB;
  const std::string folder = platform::dataFolder();
  // Named so in what is told; reached as dbPath_ says.
  const std::string file = folder + "/" + kDatabaseName;
  // A write goes to the file at the path, made again where it is gone.
  if (db_ && folder == dbFolder_ && (!writing || stillAtPath(file))) return db_;
  close();
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  lockWaits_.setFile(file);
  dbPath_ = HivePath(file);
  const std::string& at = dbPath_.reach();
  if (at.empty()) {
    said_.say("the settings cannot be kept in " + file + ": " + dbPath_.why());
    toldTrouble(file + ": " + dbPath_.why());
    return nullptr;
  }
  if (holdsNoPlainFile(at)) {
    said_.say("the settings file " + file +
              " is not a plain file; the settings are the defaults and changes will not be saved");
    strangeSideFiles(file);
    toldTrouble(file + " is not a plain file");
    return nullptr;
  }
  const bool exists = std::filesystem::is_regular_file(at, ignored);
  sqlite3* opened = nullptr;
  int code = SQLITE_OK;
  std::string reason;
  // Beside strange side files the file is read alone, as one that nobody changes, and never written; that
  // they were told says that changes will not be saved.
  const std::string strange = strangeSideFiles(file);
  if (!strange.empty()) {
    opened = exists ? openUnchanging(at) : nullptr;
    readOnlyWhy_ = strange;
    if (opened == nullptr) {
      toldTrouble(strange);
      return nullptr;
    }
  } else {
    const bool mayWrite = !exists || (writable(at) && writable(at.substr(0, at.rfind('/'))));
    if (mayWrite) {
      opened = openHive(at, code, reason);
      // Held by another process: told as such, and opened again at the next call.
      if (opened == nullptr && isBusy(code)) {
        failure = writeFailure(code);
        return nullptr;
      }
      if (opened == nullptr && (code & 0xFF) == SQLITE_NOTADB) {
        const std::string aside = moveAside(at);
        if (!aside.empty()) {
          said_.say("the settings file " + file + " is not a database; it is kept as " + file +
                    aside.substr(at.size()) + " and a new one is made");
          opened = openHive(at, code, reason);
        }
      }
    }
    if (opened == nullptr && exists && (opened = openReadOnly(at)) != nullptr) {
      // The reason opening it for writing failed, where it was tried.
      readOnlyWhy_ = mayWrite ? file + ": " + reason : file + " may not be written";
      said_.say("the settings file " + file + " cannot be written" + (mayWrite ? ": " + reason : "") +
                "; changes will not be saved");
    }
  }
  if (opened == nullptr) {
    if (reason.empty()) reason = "it cannot be written";
    said_.say("the settings cannot be kept in " + file + ": " + reason);
    toldTrouble(file + ": " + reason);
    return nullptr;
  }
  db_ = opened;
  dbFolder_ = folder;
  if (::stat(at.c_str(), &dbFile_) != 0) dbFile_ = {};
  readOnly_ = !readOnlyWhy_.empty();
  counted_ = readOnly_ ? hasCounts(db_) : makeCounts(db_);
  return db_;
}

}  // namespace platform::userhive

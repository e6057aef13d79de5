// The user hive on SQLite: one row per key, one row per value, every write its own transaction.
#include "platform/host/userhive.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/hiveconnection.h"
#include "platform/host/text.h"

namespace platform::userhive {

namespace {

// One statement of the database, from those kept or prepared anew; reset and kept again when it goes. The
// same text in use twice at once gets a statement of its own, finalised when it goes.
class Statement {
 public:
  Statement(sqlite3* connection, const char* sql) {
    if (connection != nullptr) stmt_ = hive().statement(connection, sql, kept_, prepareCode_);
  }
  ~Statement() { hive().giveBack(stmt_, kept_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  Statement& bind(int index, const std::u16string& text) {
    std::string utf8 = platform::toUtf8(text);
    if (stmt_) sqlite3_bind_text(stmt_, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int index, int64_t number) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, number);
    return *this;
  }
  Statement& bindBlob(int index, const BYTE* data, DWORD size) {
    // A zero-length blob must still be a blob, not NULL.
    if (stmt_)
      sqlite3_bind_blob(stmt_, index, size ? data : reinterpret_cast<const BYTE*>(""), static_cast<int>(size),
                        SQLITE_TRANSIENT);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int step() { return stmt_ ? hive().answered(sqlite3_step(stmt_)) : prepareCode_; }

  int64_t integer(int column) { return sqlite3_column_int64(stmt_, column); }
  std::u16string text(int column) {
    const auto* s = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return s ? platform::fromUtf8(std::string_view(s, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))))
             : std::u16string();
  }
  std::vector<uint8_t> blob(int column) {
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
    const int n = sqlite3_column_bytes(stmt_, column);
    return p ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  size_t kept_ = HiveConnection::kNotKept;
  int prepareCode_ = SQLITE_ERROR;
};

// A write transaction that rolls back unless committed. While it lives, a lock met is a write's.
class Transaction {
 public:
  explicit Transaction(sqlite3* connection) : db_(connection) {
    hive().setWriting(true);
    began_ = run("BEGIN IMMEDIATE");
  }
  ~Transaction() {
    if (began_) Statement(db_, "ROLLBACK").step();
    hive().setWriting(false);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool began() const { return began_; }
  bool commit() {
    if (!began_) return false;
    began_ = false;
    if (run("COMMIT")) return true;
    // SQLite may have rolled back already (it does on a full disk); the commit's own failure is the one told.
    if (sqlite3_get_autocommit(db_) == 0) Statement(db_, "ROLLBACK").step();
    return false;
  }
  // What a write that did not begin or commit returns.
  LONG failure() const { return hive().writeFailure(code_); }

 private:
  bool run(const char* sql) {
    const int code = Statement(db_, sql).step();
    if (code != SQLITE_DONE) code_ = code;
    return code == SQLITE_DONE;
  }

  sqlite3* db_;
  bool began_ = false;
  int code_ = SQLITE_OK;
};

std::u16string fold(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return out;
}

std::u16string parentOf(const std::u16string& path) {
  size_t slash = path.find_last_of(u'\\');
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

// The hive's root always exists.
LONG keyState(sqlite3* connection, const std::u16string& path) {
  if (path.empty()) return ERROR_SUCCESS;
  Statement find(connection, "SELECT 1 FROM keys WHERE path = ?");
  switch (const int code = find.bind(1, path).step()) {
    case SQLITE_ROW:
      return ERROR_SUCCESS;
    case SQLITE_DONE:
      return ERROR_NOT_FOUND;
    default:
      return readFailure(code);
  }
}

// Same as keyState, for a key an open handle names: its disappearance is ERROR_KEY_DELETED.
LONG openedKeyState(sqlite3* connection, const std::u16string& path) {
  LONG state = keyState(connection, path);
  return state == ERROR_NOT_FOUND ? ERROR_KEY_DELETED : state;
}

// What every call on the hive opens with: the lock held while it runs, the connection made (for a call that
// may write, to the file at the settings file's path), and for a write the hive writable and the write's
// transaction begun; on a key an open handle names, that key still there. While failure() says anything but
// ERROR_SUCCESS the call returns it.
class Call {
 public:
  // kMayWrite reads, and writes only where what it read asks for it.
  enum Kind { kRead, kMayWrite, kWrite };

  explicit Call(Kind kind, const std::u16string* openedKey = nullptr) : lock_(hive().lock()) {
    connection_ = hive().database(failure_, kind != kRead);
    if (connection_ == nullptr) return;
    failure_ = ERROR_SUCCESS;
    if (kind == kWrite) {
      if (hive().readOnly()) {
        failure_ = hive().readOnlyFailure();
        return;
      }
      transaction_.emplace(connection_);
      if (!transaction_->began()) {
        failure_ = transaction_->failure();
        return;
      }
    }
    if (openedKey != nullptr) failure_ = openedKeyState(connection_, *openedKey);
  }

  LONG failure() const { return failure_; }
  sqlite3* connection() const { return connection_; }
  // The write made lasting: ERROR_SUCCESS, or the transaction's failure.
  LONG commit() { return transaction_->commit() ? ERROR_SUCCESS : transaction_->failure(); }

 private:
  std::lock_guard<std::mutex> lock_;
  sqlite3* connection_ = nullptr;
  std::optional<Transaction> transaction_;
  LONG failure_ = ERROR_BADDB;
};

}  // namespace

void setWaitClock(WaitClock clock) {
  std::lock_guard lock(hive().lock());
  hive().setWaitClock(std::move(clock));
}

LONG openKey(const std::u16string& path) {
  Call call(Call::kRead);
  if (call.failure() != ERROR_SUCCESS) return call.failure();
  return keyState(call.connection(), path);
}

LONG createKey(const std::u16string& path, bool& created) {
  created = false;
  Call call(Call::kMayWrite);
  if (call.failure() != ERROR_SUCCESS) return call.failure();
  sqlite3* connection = call.connection();
  // An existing key is only opened, which a hive that cannot be written allows too.
  if (LONG state = keyState(connection, path); state != ERROR_NOT_FOUND) return state;
  if (hive().readOnly()) return hive().readOnlyFailure();
  Transaction transaction(connection);
  if (!transaction.began()) return transaction.failure();
  // Each missing key from the top down, parents before children.
  for (size_t end = 0; end != std::u16string::npos;) {
    end = path.find(u'\\', end + 1);
    const std::u16string key = path.substr(0, end);
    Statement insert(connection, "INSERT OR IGNORE INTO keys(path, parent) VALUES(?, ?)");
    if (const int code = insert.bind(1, key).bind(2, parentOf(key)).step(); code != SQLITE_DONE)
      return hive().writeFailure(code);
    created = sqlite3_changes(connection) > 0;
  }
  return transaction.commit() ? ERROR_SUCCESS : transaction.failure();
}

LONG deleteKey(const std::u16string& path) {
  if (path.empty()) return ERROR_ACCESS_DENIED;
  Call call(Call::kWrite);
  if (call.failure() != ERROR_SUCCESS) return call.failure();
  sqlite3* connection = call.connection();
  if (LONG state = keyState(connection, path); state != ERROR_SUCCESS)
    return state == ERROR_NOT_FOUND ? ERROR_FILE_NOT_FOUND : state;
  // The key goes with everything below it, as on the handheld.
  const std::u16string below = path + u"\\";
  Statement values(connection, "DELETE FROM vals WHERE key = ?1 OR substr(key, 1, length(?2)) = ?2");
  Statement keys(connection, "DELETE FROM keys WHERE path = ?1 OR substr(path, 1, length(?2)) = ?2");
  if (const int code = values.bind(1, path).bind(2, below).step(); code != SQLITE_DONE)
    return hive().writeFailure(code);
  if (const int code = keys.bind(1, path).bind(2, below).step(); code != SQLITE_DONE) return hive().writeFailure(code);
  return call.commit();
}

LONG setValue(const std::u16string& path, const std::u16string& name, DWORD type, const BYTE* data, DWORD size) {
  Call call(Call::kWrite, &path);
  if (call.failure() != ERROR_SUCCESS) return call.failure();
  Statement upsert(call.connection(),
                   "INSERT INTO vals(key, fold, name, type, data) VALUES(?, ?, ?, ?, ?)"
                   " ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
  upsert.bind(1, path).bind(2, fold(name)).bind(3, name).bind(4, int64_t{type}).bindBlob(5, data, size);
  if (const int code = upsert.step(); code != SQLITE_DONE) return hive().writeFailure(code);
  return call.commit();
}

LONG queryValue(const std::u16string& path, const std::u16string& name, Value& out) {
  Call call(Call::kRead, &path);
  if (call.failure() != ERROR_SUCCESS) return call.failure();
  Statement find(call.connection(), "SELECT name, type, data FROM vals WHERE key = ? AND fold = ?");
  switch (const int code = find.bind(1, path).bind(2, fold(name)).step()) {
    case SQLITE_ROW:
      out = Value{find.text(0), static_cast<DWORD>(find.integer(1)), find.blob(2)};
      return ERROR_SUCCESS;
    case SQLITE_DONE:
      return ERROR_FILE_NOT_FOUND;
    default:
      return readFailure(code);
  }
}

LONG enumValue(const std::u16string& path, DWORD index, Value& out) {
  Call call(Call::kRead, &path);
  if (call.failure() != ERROR_SUCCESS) return call.failure();
  Statement find(call.connection(), "SELECT name, type, data FROM vals WHERE key = ? ORDER BY rowid LIMIT 1 OFFSET ?");
  switch (const int code = find.bind(1, path).bind(2, int64_t{index}).step()) {
    case SQLITE_ROW:
      out = Value{find.text(0), static_cast<DWORD>(find.integer(1)), find.blob(2)};
      return ERROR_SUCCESS;
    case SQLITE_DONE:
      return ERROR_NO_MORE_ITEMS;
    default:
      return readFailure(code);
  }
}

LONG deleteValue(const std::u16string& path, const std::u16string& name) {
  Call call(Call::kWrite, &path);
  if (call.failure() != ERROR_SUCCESS) return call.failure();
  Statement remove(call.connection(), "DELETE FROM vals WHERE key = ? AND fold = ?");
  if (const int code = remove.bind(1, path).bind(2, fold(name)).step(); code != SQLITE_DONE)
    return hive().writeFailure(code);
  if (sqlite3_changes(call.connection()) == 0) return ERROR_FILE_NOT_FOUND;
  return call.commit();
}

LONG queryInfo(const std::u16string& path, KeyInfo& out, bool lengths) {
  Call call(Call::kRead, &path);
  if (call.failure() != ERROR_SUCCESS) return call.failure();
  sqlite3* connection = call.connection();
  // Lengths in characters; the sub-key length is that of the last path component.
  Statement keys(connection,
                 "SELECT count(*), coalesce(max(length(path) - length(parent) - (parent <> '')), 0)"
                 " FROM keys WHERE parent = ?");
  if (const int code = keys.bind(1, path).step(); code != SQLITE_ROW) return readFailure(code);
  out.subKeys = static_cast<DWORD>(keys.integer(0));
  out.maxSubKeyLength = static_cast<DWORD>(keys.integer(1));
  // The longest name and data are found only by looking at every value; the count is kept.
  Statement values(connection, lengths            ? "SELECT count(*), coalesce(max(length(name)), 0),"
                                                    " coalesce(max(length(data)), 0) FROM vals WHERE key = ?"
                               : hive().counted() ? "SELECT coalesce((SELECT n FROM counts WHERE key = ?), 0), 0, 0"
                                                  : "SELECT count(*), 0, 0 FROM vals WHERE key = ?");
  if (const int code = values.bind(1, path).step(); code != SQLITE_ROW) return readFailure(code);
  out.values = static_cast<DWORD>(values.integer(0));
  out.maxValueNameLength = static_cast<DWORD>(values.integer(1));
  out.maxValueLength = static_cast<DWORD>(values.integer(2));
  return ERROR_SUCCESS;
}

LONG largestValueNumber(const std::u16string& path, int64_t& largest) {
  largest = 0;
  Call call(Call::kRead, &path);
  if (call.failure() != ERROR_SUCCESS) return call.failure();
  Statement find(call.connection(),
                 "SELECT " GH_VALUE_NUMBER " AS number FROM vals WHERE key = ? ORDER BY number DESC LIMIT 1");
  switch (const int code = find.bind(1, path).step()) {
    case SQLITE_ROW:
      largest = std::max<int64_t>(0, find.integer(0));
      return ERROR_SUCCESS;
    case SQLITE_DONE:
      return ERROR_SUCCESS;
    default:
      return readFailure(code);
  }
}

void close() {
  std::lock_guard lock(hive().lock());
  hive().close();
}

std::string lastWriteTrouble() {
  std::lock_guard lock(hive().lock());
  return hive().untoldWriteTrouble();
}

}  // namespace platform::userhive
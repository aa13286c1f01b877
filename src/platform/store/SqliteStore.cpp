#include "SqliteStore.h"
#include "BrowserStorage.h"
#include <sqlite3.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <strings.h>
#include <unistd.h>
#include <ctime>
#include <initializer_list>
#include <system_error>

namespace {

// PRAGMA user_version of the files this game writes; a file with another number has another layout.
constexpr int kLayoutVersion = 1;
// Another copy of the game may hold the write lock for a moment; wait this long (ms) before failing.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'string')),"
    " int_value INTEGER,"
    " text_value TEXT"
    ") WITHOUT ROWID";

struct Column {
    const char* name;
    const char* type;
    int primaryKey;
};
constexpr Column kColumns[] = {
    {"key", "TEXT", 1}, {"type", "TEXT", 0}, {"int_value", "INTEGER", 0}, {"text_value", "TEXT", 0}};

constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, int_value, text_value) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, int_value = excluded.int_value, "
    "text_value = excluded.text_value";

// A one-shot statement, finalized when it goes out of scope.
class Query {
public:
    Query(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Query() { sqlite3_finalize(stmt); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool prepared() const { return rc == SQLITE_OK; }
    bool Step() { return (rc = sqlite3_step(stmt)) == SQLITE_ROW; }  // false at the end or on an error
    bool finished() const { return rc == SQLITE_DONE; }
    int Int(int column) const { return sqlite3_column_int(stmt, column); }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
    }

    sqlite3_stmt* stmt = nullptr;
    int rc = SQLITE_OK;
};

// Failures that can pass with time or the player's help, so the file is kept as it is: the lock held by
// another program, a full disk, no memory, the OS failing a read or a write, a file the game may not
// open or write. Every other failure (corrupt pages, "not a database", "unsupported file format", a
// header that marks a writable file read-only, …) stays with the file and counts as damage.
bool IsTransient(int code, const std::filesystem::path& path) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_PROTOCOL:
            return true;
        case SQLITE_READONLY:
            // Read-only by the file's permissions is the player's to mend; a writable file that SQLite
            // still will not write has a header it does not accept.
            return access(path.c_str(), W_OK) != 0;
        default:
            return false;
    }
}

bool PathExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Basic ISO 8601 in UTC, e.g. 20250314T093005Z: sorts by time and has no ':' (not allowed on FAT cards).
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// SQLite's integrity report and key names may hold line breaks; the player's notice is one line.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    return text;
}

}  // namespace

SqliteStore::~SqliteStore() { Close(); }

bool SqliteStore::Open(const std::filesystem::path& path) {
    Close();
    _path = path;
    _lastError.clear();
    _damage.clear();
    _notice.reset();
    _movedAsideBySave = false;
    _table.Reset();

    const std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        _lastError = "cannot create the save folder " + Quoted(folder) + ": " + ec.message();
        return false;
    }
    // The log and its index live next to the file, so even reading needs a folder we can write.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        _lastError = "cannot write to the save folder " + Quoted(folder) + ": " + std::strerror(errno);
        return false;
    }

    Outcome outcome = Connect();
    if (outcome == Outcome::Damaged) {
        Disconnect(false);
        _table.Reset();
        if (!MoveAside("starting with fresh progress")) return false;
        _damage.clear();
        outcome = Connect();
        if (outcome == Outcome::Damaged) {
            _lastError = "a fresh save file at " + Quoted(_path) + " reads as damaged: " + _damage;
        }
    }
    if (outcome != Outcome::Ready) {
        Disconnect(false);
        _table.Reset();
        return false;
    }
    return true;
}

bool SqliteStore::Close() {
    if (!_db) return true;
    const bool saved = Save();
    Disconnect(true);
    return saved;
}

bool SqliteStore::Save() {
    if (!_db) {
        _lastError = "saved progress is not open";
        return false;
    }
    const bool changed = _table.HasChanges();
    if (changed && !WriteChanges()) {
        if (!sqlite3_get_autocommit(_db)) {
            sqlite3_step(_rollback);
            sqlite3_reset(_rollback);
        }
        if (!IsTransient(_failCode, _path) && !_movedAsideBySave) return SaveToFreshFile();
        _lastError = "cannot save progress to " + Quoted(_path) + ": " + _lastError;
        return false;  // the changes stay dirty; the next Save() writes them again
    }
    if (changed) BrowserStorage::Persist();
    _table.MarkSaved();
    _lastError.clear();
    return true;
}

bool SqliteStore::SaveToFreshFile() {
    _movedAsideBySave = true;
    _damage = "saving failed: " + _lastError;
    Disconnect(false);
    const bool moved = MoveAside("everything played so far is kept in a fresh file");
    // Whether or not the file moved, the values in memory are the newest: connect without loading.
    const Outcome outcome = Connect(false);
    _damage.clear();
    if (outcome != Outcome::Ready) {
        Disconnect(false);
        if (_lastError.empty()) _lastError = "cannot start a fresh save file at " + Quoted(_path);
        return false;
    }
    _table.MarkAllDirty();
    if (!moved || !WriteChanges()) {
        if (moved) _lastError = "cannot save progress to " + Quoted(_path) + ": " + _lastError;
        return false;
    }
    BrowserStorage::Persist();
    _table.MarkSaved();
    _lastError.clear();
    return true;
}

std::optional<std::string> SqliteStore::TakeNotice() {
    std::optional<std::string> notice = std::move(_notice);
    _notice.reset();
    return notice;
}

SqliteStore::Outcome SqliteStore::Connect(bool load) {
    if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return Fail("cannot open saved progress at");
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    if (sqlite3_db_readonly(_db, "main") == 1) {
        _lastError = "saved progress at " + Quoted(_path) + " is read-only; check the file's permissions";
        return Outcome::Failed;
    }

    // Checked before anything writes, so that a damaged file is moved aside as it was found.
    if (const Outcome outcome = CheckIntegrity(); outcome != Outcome::Ready) return outcome;
    // The header has been read by now: a write version this SQLite does not know makes it read-only.
    if (sqlite3_db_readonly(_db, "main") == 1) {
        _damage = "its header marks it read-only";
        return Outcome::Damaged;
    }
    bool isEmpty = false;
    if (const Outcome outcome = CheckLayout(isEmpty); outcome != Outcome::Ready) return outcome;

    {
        // A file system without shared memory leaves the rollback journal in place; with synchronous=FULL
        // that is as durable, only slower, so the store carries on.
        Query journal(_db, "PRAGMA journal_mode = WAL");
        if (!journal.prepared() || !journal.Step()) return Fail("cannot use a write-ahead log for");
    }
    if (sqlite3_exec(_db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail("cannot set full durability for");
    if (isEmpty) {
        if (const Outcome outcome = CreateLayout(); outcome != Outcome::Ready) return outcome;
    }
    if (!PrepareStatements()) return Fail("cannot prepare statements for");
    return load ? Load() : Outcome::Ready;
}

SqliteStore::Outcome SqliteStore::CheckIntegrity() {
    Query check(_db, "PRAGMA integrity_check(1)");
    if (!check.prepared()) return Fail("cannot read saved progress at");
    if (!check.Step()) return Fail("cannot check saved progress at");
    if (std::string result = check.Text(0); result != "ok") {
        const std::string header = "*** in database main ***\n";
        if (result.rfind(header, 0) == 0) result.erase(0, header.size());
        _damage = "integrity check: " + result;
        return Outcome::Damaged;
    }
    return Outcome::Ready;
}

SqliteStore::Outcome SqliteStore::CheckLayout(bool& isEmpty) {
    Query objects(_db, "SELECT count(*) FROM sqlite_master");
    if (!objects.prepared() || !objects.Step()) return Fail("cannot read saved progress at");
    Query version(_db, "PRAGMA user_version");
    if (!version.prepared() || !version.Step()) return Fail("cannot read saved progress at");

    isEmpty = objects.Int(0) == 0 && version.Int(0) == 0;
    if (isEmpty) return Outcome::Ready;
    if (version.Int(0) != kLayoutVersion) {
        _damage = "layout version " + std::to_string(version.Int(0)) + ", expected " + std::to_string(kLayoutVersion);
        return Outcome::Damaged;
    }
    Query columns(_db, "PRAGMA table_info(prefs)");
    if (!columns.prepared()) return Fail("cannot read saved progress at");
    std::size_t count = 0;
    for (; columns.Step(); ++count) {
        const bool matches = count < std::size(kColumns) && columns.Text(1) == kColumns[count].name &&
                             strcasecmp(columns.Text(2).c_str(), kColumns[count].type) == 0 &&
                             columns.Int(5) == kColumns[count].primaryKey;
        if (!matches) break;
    }
    if (columns.rc != SQLITE_ROW && !columns.finished()) return Fail("cannot read saved progress at");
    if (columns.rc == SQLITE_ROW || count != std::size(kColumns)) {
        _damage = "the table of keys has another layout";
        return Outcome::Damaged;
    }
    return Outcome::Ready;
}

SqliteStore::Outcome SqliteStore::CreateLayout() {
    const std::string sql = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                            "; PRAGMA user_version = " + std::to_string(kLayoutVersion) + "; COMMIT";
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return Outcome::Ready;
    const Outcome outcome = Fail("cannot create saved progress at");
    if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return outcome;
}

SqliteStore::Outcome SqliteStore::Load() {
    Query rows(_db, "SELECT key, type, int_value, text_value FROM prefs");
    if (!rows.prepared()) return Fail("cannot read saved progress at");
    while (rows.Step()) {
        std::string key = rows.Text(0);
        const std::string type = rows.Text(1);
        if (type == "int" && sqlite3_column_type(rows.stmt, 2) == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(rows.stmt, 2);
            if (value >= INT_MIN && value <= INT_MAX) {
                _table.Load(std::move(key), static_cast<int>(value));
                continue;
            }
        } else if (type == "string" && sqlite3_column_type(rows.stmt, 3) == SQLITE_TEXT) {
            _table.Load(std::move(key), rows.Text(3));
            continue;
        }
        _damage = "key '" + key + "' has no valid " + type + " value";
        return Outcome::Damaged;
    }
    if (!rows.finished()) return Fail("cannot read saved progress at");
    return Outcome::Ready;
}

bool SqliteStore::PrepareStatements() {
    const auto prepare = [this](const char* sql, sqlite3_stmt** stmt) {
        return sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK;
    };
    return prepare("BEGIN IMMEDIATE", &_begin) && prepare("COMMIT", &_commit) && prepare("ROLLBACK", &_rollback) &&
           prepare("DELETE FROM prefs", &_deleteAll) && prepare(kUpsert, &_upsert);
}

bool SqliteStore::WriteChanges() {
    const auto run = [this](sqlite3_stmt* stmt) {
        const bool done = sqlite3_step(stmt) == SQLITE_DONE;
        if (!done) {  // read before reset, which may replace them
            _lastError = sqlite3_errmsg(_db);
            _failCode = sqlite3_extended_errcode(_db);
        }
        sqlite3_reset(stmt);
        return done;
    };
    if (!run(_begin)) return false;
    if (_table.cleared() && !run(_deleteAll)) return false;
    for (const StoreTable::Item* item : _table.dirty()) {
        const std::string& key = item->first;
        // SQLITE_STATIC: the key and text live in the table, unchanged until the step below is done.
        sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* number = std::get_if<int>(&item->second.value)) {
            sqlite3_bind_text(_upsert, 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int(_upsert, 3, *number);
            sqlite3_bind_null(_upsert, 4);
        } else {
            const std::string& text = std::get<std::string>(item->second.value);
            sqlite3_bind_text(_upsert, 2, "string", -1, SQLITE_STATIC);
            sqlite3_bind_null(_upsert, 3);
            sqlite3_bind_text(_upsert, 4, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        if (!run(_upsert)) return false;
    }
    sqlite3_clear_bindings(_upsert);
    return run(_commit);
}

bool SqliteStore::MoveAside(const char* outcome) {
    const std::string from = _path.string();
    const std::string stamp = UtcStamp();
    std::string to = from + ".damaged-" + stamp;
    // A second damaged file within the same second must not replace the first copy.
    for (int n = 2; PathExists(to) || PathExists(to + "-wal"); ++n) {
        to = from + ".damaged-" + stamp + "-" + std::to_string(n);
    }

    std::error_code ec;
    // Companions first: a log left next to the fresh file would be replayed into it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (!PathExists(from + suffix)) continue;
        std::filesystem::rename(from + suffix, to + suffix, ec);
        if (ec) break;
    }
    if (!ec) std::filesystem::rename(from, to, ec);
    if (ec) {
        _lastError = "saved progress at " + Quoted(_path) + " is damaged (" + _damage +
                     ") and cannot be moved aside: " + ec.message();
        return false;
    }
    _notice = OneLine("saved progress was damaged (" + _damage + ") and has been moved to " + to + "; " + outcome);
    return true;
}

void SqliteStore::Disconnect(bool checkpoint) {
    for (sqlite3_stmt** stmt : {&_begin, &_commit, &_rollback, &_deleteAll, &_upsert}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (!_db) return;
    // A damaged file keeps its log as found instead of having it copied in on close.
    if (!checkpoint) sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(_db);
    _db = nullptr;
}

SqliteStore::Outcome SqliteStore::Fail(const std::string& what) {
    const int code = _db ? sqlite3_extended_errcode(_db) : SQLITE_NOMEM;
    std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
    if (!IsTransient(code, _path)) {
        _damage = std::move(message);
        return Outcome::Damaged;
    }
    if (const int osError = _db ? sqlite3_system_errno(_db) : 0; osError != 0) {
        message += std::string(" (") + std::strerror(osError) + ")";
    }
    _lastError = what + " " + Quoted(_path) + ": " + message;
    return Outcome::Failed;
}

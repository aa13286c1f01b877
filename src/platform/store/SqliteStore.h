#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include "IStore.h"
#include "StoreTable.h"

struct sqlite3;
struct sqlite3_stmt;

// Progress in one SQLite file: a table of keys, each with its type and an int or a text value. Open()
// loads every key into memory; reads and writes then touch memory only, and Save() writes the changed
// keys in one transaction (WAL journal, synchronous=FULL: a saved change survives the process being
// killed and a power loss; an unsaved one is lost). Close() and the destructor save pending changes.
//
// A damaged file is never deleted: it and its -wal/-shm/-journal files are renamed to
// "<path>.damaged-<UTC time>", a fresh file takes its place, and TakeNotice() tells the player once.
// Damage is every failure that time or the player cannot mend: a file that is not a database, fails the
// integrity check, has a header this SQLite cannot read or write, or another layout. A failure that can
// pass (another program holding the lock, a full disk, no memory, the OS failing a read or write, a file
// or folder the game may not write) keeps the file as it is. Damage found at Open() starts the game with
// defaults; damage found by Save() moves the file aside and writes every value held in memory to the
// fresh file, so the player loses nothing.
class SqliteStore final : public IStore {
public:
    SqliteStore() = default;
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Opens, or creates along with its folder, the file at path and loads it, replacing whatever this
    // store held. Closes a file opened before. False, with lastError() saying why, when the folder or file
    // cannot be read and written; the caller then plays on with a MemoryStore.
    bool Open(const std::filesystem::path& path);
    // Saves pending changes and closes the file. False if that last save failed. Values stay readable.
    bool Close();
    bool isOpen() const { return _db != nullptr; }
    const std::filesystem::path& path() const { return _path; }
    // Why the last Open(), Save() or Close() failed; empty after a success.
    const std::string& lastError() const { return _lastError; }

    int GetInt(const std::string& key, int defaultValue = 0) const override { return _table.GetInt(key, defaultValue); }
    void SetInt(const std::string& key, int value) override { _table.SetInt(key, value); }
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override {
        return _table.GetString(key, defaultValue);
    }
    void SetString(const std::string& key, const std::string& value) override { _table.SetString(key, value); }
    bool Save() override;  // false when not open, or when the write fails (lastError() says why)
    bool HasKey(const std::string& key) const override { return _table.Has(key); }
    void DeleteAll() override { _table.Clear(); }
    std::optional<std::string> TakeNotice() override;

private:
    enum class Outcome { Ready, Damaged, Failed };

    Outcome Connect(bool load = true);  // opens _path and makes it ready: checked, WAL, schema, statements, loaded
    Outcome CheckIntegrity();  // Damaged with _damage set when the file is not a sound database
    Outcome CheckLayout(bool& isEmpty);
    Outcome CreateLayout();
    Outcome Load();
    bool PrepareStatements();
    bool WriteChanges();       // the body of Save(), inside the transaction; sets _failCode on failure
    bool SaveToFreshFile();    // Save() found damage: move the file aside, write everything to a new one
    bool MoveAside(const char* outcome);  // renames the damaged file and its companions; sets _notice
    void Disconnect(bool checkpoint);
    Outcome Fail(const std::string& what);  // Failed or Damaged, from the connection's last error

    sqlite3* _db = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    std::filesystem::path _path;
    StoreTable _table;
    std::string _lastError;
    std::string _damage;  // what was wrong with the file, while Connect() reports Damaged
    int _failCode = 0;    // SQLite's extended code of the last failed statement of WriteChanges()
    bool _movedAsideBySave = false;  // once per Open(): a fresh file that fails again is not moved too
    std::optional<std::string> _notice;
};

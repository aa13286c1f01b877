#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <filesystem>
#include <string>

// A second, plain connection to a store's file: for reading what is really on disk and for planting
// faults behind the store's back.
class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
        sqlite3_busy_timeout(_db, 2000);
    }
    ~RawDatabase() { sqlite3_close_v2(_db); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }

    // The first column of the first row, or "<none>" when there are no rows and "<null>" for NULL.
    std::string Text(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string result = "<error>";
        if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) result = "<none>";
            if (rc == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                result = text ? text : "<null>";
            }
        }
        sqlite3_finalize(stmt);
        return result;
    }

    std::string IntegrityCheck() { return Text("PRAGMA integrity_check"); }

private:
    sqlite3* _db = nullptr;
};

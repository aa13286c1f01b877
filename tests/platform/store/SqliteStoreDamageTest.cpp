// Damaged progress must never stop the game or vanish: the file is kept next to a fresh one, the game
// starts with defaults and tells the player once.
#include <gtest/gtest.h>
#include <functional>
#include "RawDatabase.h"
#include "TempFolder.h"
#include "platform/store/SqliteStore.h"

namespace {

void WriteGarbage(const std::filesystem::path& file) {
    std::string bytes;
    for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 7919 + 13) % 251);
    WriteBytes(file, bytes);
}

void WriteGarbageWithLogs(const std::filesystem::path& file) {
    WriteGarbage(file);
    WriteBytes(file.string() + "-wal", "not a log");
    WriteBytes(file.string() + "-shm", "not an index");
}

// A sound SQLite file that some other program made.
void WriteForeignDatabase(const std::filesystem::path& file) {
    RawDatabase(file).Exec("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)");
}

// Our version number but the table has lost a column.
void WriteWrongTable(const std::filesystem::path& file) {
    RawDatabase(file).Exec(
        "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, int_value INTEGER); PRAGMA user_version = 1");
}

// The right layout with a row the game never writes: an int key without an int.
void WriteRowWithoutValue(const std::filesystem::path& file) {
    {
        SqliteStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("Coins", 5);
    }
    RawDatabase(file).Exec("UPDATE prefs SET int_value = NULL");
}

// A real store whose table pages were overwritten on disk, header intact.
void WriteSmashedPages(const std::filesystem::path& file) {
    {
        SqliteStore store;
        ASSERT_TRUE(store.Open(file));
        for (int i = 0; i < 400; ++i) store.SetString("Key" + std::to_string(i), std::string(40, 'v'));
    }
    std::string bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 8192u);
    for (std::size_t i = 4096; i < bytes.size(); i += 3) bytes[i] = static_cast<char>(0xA5);
    WriteBytes(file, bytes);
}

struct DamageCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
};

void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }

class DamagedFileTest : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFileTest, MovesTheFileAsideAndStartsFresh) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    GetParam().make(file);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const std::string original = ReadBytes(file);
    const bool hadLog = std::filesystem::exists(file.string() + "-wal");
    const std::string originalLog = hadLog ? ReadBytes(file.string() + "-wal") : "";

    SqliteStore store;
    ASSERT_TRUE(store.Open(file)) << store.lastError();
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_EQ(store.GetInt("Coins", 7), 7);

    const std::vector<std::string> moved = folder.FilesStartingWith("prefs.db.damaged-");
    ASSERT_FALSE(moved.empty());
    const auto keptFile = folder / moved.front();
    EXPECT_EQ(ReadBytes(keptFile), original) << "the damaged file must be kept as it was found";
    if (hadLog) {
        EXPECT_EQ(ReadBytes(keptFile.string() + "-wal"), originalLog);
    }

    const std::optional<std::string> notice = store.TakeStartupNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_NE(notice->find(keptFile.string()), std::string::npos) << *notice;
    EXPECT_NE(notice->find("starting with fresh progress"), std::string::npos) << *notice;
    EXPECT_EQ(notice->find('\n'), std::string::npos) << *notice;
    EXPECT_EQ(store.TakeStartupNotice(), std::nullopt);

    // The fresh file works, and the next launch finds nothing wrong.
    store.SetInt("Coins", 3);
    ASSERT_TRUE(store.Close());
    SqliteStore next;
    ASSERT_TRUE(next.Open(file)) << next.lastError();
    EXPECT_EQ(next.GetInt("Coins"), 3);
    EXPECT_EQ(next.TakeStartupNotice(), std::nullopt);
    EXPECT_EQ(folder.FilesStartingWith("prefs.db.damaged-"), moved);
    EXPECT_TRUE(std::filesystem::exists(keptFile));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest,
                         testing::Values(DamageCase{"GarbageBytes", WriteGarbage},
                                         DamageCase{"GarbageWithLogs", WriteGarbageWithLogs},
                                         DamageCase{"ForeignDatabase", WriteForeignDatabase},
                                         DamageCase{"WrongTable", WriteWrongTable},
                                         DamageCase{"RowWithoutValue", WriteRowWithoutValue},
                                         DamageCase{"SmashedPages", WriteSmashedPages}),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(SqliteStoreDamageTest, DamageTwiceInOneSecondKeepsBothFiles) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    for (int i = 0; i < 2; ++i) {
        WriteBytes(file, "garbage number " + std::to_string(i) + std::string(600, '#'));
        SqliteStore store;
        ASSERT_TRUE(store.Open(file)) << store.lastError();
        EXPECT_TRUE(store.TakeStartupNotice().has_value());
    }
    EXPECT_EQ(folder.FilesStartingWith("prefs.db.damaged-").size(), 2u);
}

// An empty file is what a crash right after creating it leaves: a new store, not damage.
TEST(SqliteStoreDamageTest, AnEmptyFileIsAFreshStore) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    WriteBytes(file, "");
    SqliteStore store;
    ASSERT_TRUE(store.Open(file)) << store.lastError();
    EXPECT_EQ(store.TakeStartupNotice(), std::nullopt);
    EXPECT_TRUE(folder.FilesStartingWith("prefs.db.damaged-").empty());
}

}  // namespace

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

    const std::optional<std::string> notice = store.TakeNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_NE(notice->find(keptFile.string()), std::string::npos) << *notice;
    EXPECT_NE(notice->find("starting with fresh progress"), std::string::npos) << *notice;
    EXPECT_EQ(notice->find('\n'), std::string::npos) << *notice;
    EXPECT_EQ(store.TakeNotice(), std::nullopt);

    // The fresh file works, and the next launch finds nothing wrong.
    store.SetInt("Coins", 3);
    ASSERT_TRUE(store.Close());
    SqliteStore next;
    ASSERT_TRUE(next.Open(file)) << next.lastError();
    EXPECT_EQ(next.GetInt("Coins"), 3);
    EXPECT_EQ(next.TakeNotice(), std::nullopt);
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
        EXPECT_TRUE(store.TakeNotice().has_value());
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
    EXPECT_EQ(store.TakeNotice(), std::nullopt);
    EXPECT_TRUE(folder.FilesStartingWith("prefs.db.damaged-").empty());
}


// One byte of the file's 100-byte header changed. SQLite reads some of these fields strictly (the magic
// text, page size, format versions, reserved bytes, payload fractions, schema format, encoding) and
// ignores others; either way the store must come up, and the player's next save must reach the disk.
struct HeaderByte {
    int offset;
    unsigned char flip;  // XORed into the byte
};

void PrintTo(const HeaderByte& b, std::ostream* out) { *out << "byte " << b.offset << " ^ " << int(b.flip); }

class DamagedHeaderTest : public testing::TestWithParam<HeaderByte> {};

TEST_P(DamagedHeaderTest, EitherLoadsOrIsMovedAsideAndThenSaves) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    {
        SqliteStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("Coins", 5);
    }
    std::string bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 100u);
    bytes[static_cast<std::size_t>(GetParam().offset)] ^= static_cast<char>(GetParam().flip);
    WriteBytes(file, bytes);

    SqliteStore store;
    ASSERT_TRUE(store.Open(file)) << store.lastError();
    const bool movedAside = !folder.FilesStartingWith("prefs.db.damaged-").empty();
    if (movedAside) {
        EXPECT_TRUE(store.TakeNotice().has_value());
        EXPECT_FALSE(store.HasKey("Coins"));
    } else {
        EXPECT_EQ(store.GetInt("Coins"), 5) << "a file that loads must load what it holds";
    }
    store.SetInt("Coins", 6);
    store.SetString("Skin", "gold");
    ASSERT_TRUE(store.Save()) << store.lastError();
    ASSERT_TRUE(store.Close()) << store.lastError();

    SqliteStore next;
    ASSERT_TRUE(next.Open(file)) << next.lastError();
    EXPECT_EQ(next.GetInt("Coins"), 6);
    EXPECT_EQ(next.GetString("Skin"), "gold");
}

INSTANTIATE_TEST_SUITE_P(Header, DamagedHeaderTest,
                         testing::Values(HeaderByte{0, 0xFF}, HeaderByte{15, 0x01}, HeaderByte{16, 0x01},
                                         HeaderByte{16, 0xFF}, HeaderByte{17, 0x10}, HeaderByte{18, 0x04},
                                         HeaderByte{19, 0x04}, HeaderByte{18, 0xFF}, HeaderByte{19, 0xFF},
                                         HeaderByte{20, 0x01}, HeaderByte{21, 0x01}, HeaderByte{22, 0x01},
                                         HeaderByte{23, 0x01}, HeaderByte{24, 0xFF}, HeaderByte{28, 0x40},
                                         HeaderByte{31, 0xFF}, HeaderByte{40, 0x7F}, HeaderByte{44, 0x07},
                                         HeaderByte{44, 0xFF}, HeaderByte{47, 0x01}, HeaderByte{52, 0x01},
                                         HeaderByte{56, 0x03}, HeaderByte{56, 0xFF}, HeaderByte{60, 0x01},
                                         HeaderByte{64, 0x01}, HeaderByte{92, 0xFF}, HeaderByte{96, 0xFF},
                                         HeaderByte{99, 0x10}),
                         [](const testing::TestParamInfo<HeaderByte>& info) {
                             return "Byte" + std::to_string(info.param.offset) + "Xor" + std::to_string(info.param.flip);
                         });

// Damage that shows only when saving (here another program dropped the table behind the store's back):
// the file is moved aside and everything the player has, saved before or not, goes to a fresh file.
TEST(SqliteStoreDamageTest, DamageFoundBySavingKeepsEverythingInAFreshFile) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    SqliteStore store;
    ASSERT_TRUE(store.Open(file)) << store.lastError();
    store.SetInt("Coins", 5);
    ASSERT_TRUE(store.Save());
    RawDatabase(file).Exec("DROP TABLE prefs");

    store.SetString("Skin", "gold");
    ASSERT_TRUE(store.Save()) << store.lastError();
    ASSERT_FALSE(folder.FilesStartingWith("prefs.db.damaged-").empty());
    const std::optional<std::string> notice = store.TakeNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_NE(notice->find("kept in a fresh file"), std::string::npos) << *notice;
    ASSERT_TRUE(store.Close());

    SqliteStore next;
    ASSERT_TRUE(next.Open(file)) << next.lastError();
    EXPECT_EQ(next.GetInt("Coins"), 5);
    EXPECT_EQ(next.GetString("Skin"), "gold");
    EXPECT_EQ(next.TakeNotice(), std::nullopt);
}

}  // namespace

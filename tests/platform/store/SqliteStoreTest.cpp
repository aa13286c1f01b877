// What reaches the file and when: only Save(), Close() and the destructor write, each write is one
// transaction of the changed keys, and a folder that cannot be written is reported, not hidden.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include "RawDatabase.h"
#include "TempFolder.h"
#include "platform/store/SqliteStore.h"

namespace {

std::string OnDisk(const std::filesystem::path& file, const std::string& key) {
    RawDatabase raw(file);
    return raw.Text("SELECT coalesce(int_value, text_value) FROM prefs WHERE key = '" + key + "'");
}

TEST(SqliteStoreTest, OpenCreatesTheFolderAndAFreshFileWithoutNotice) {
    TempFolder folder;
    const auto file = folder / "profiles/player1/prefs.db";
    SqliteStore store;
    ASSERT_TRUE(store.Open(file)) << store.lastError();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(store.TakeNotice(), std::nullopt);
    // WAL mode is recorded in the database file itself, so a second connection reports what the
    // store set.
    EXPECT_EQ(RawDatabase(file).Text("PRAGMA journal_mode"), "wal");
}

TEST(SqliteStoreTest, OnlySaveWritesToDisk) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    SqliteStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("Coins", 10);
    ASSERT_TRUE(store.Save());

    store.SetInt("Coins", 20);
    store.SetString("Skin", "blue");
    EXPECT_EQ(OnDisk(file, "Coins"), "10");
    EXPECT_EQ(OnDisk(file, "Skin"), "<none>");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(OnDisk(file, "Coins"), "20");
    EXPECT_EQ(OnDisk(file, "Skin"), "blue");

    store.DeleteAll();
    // Deleting is a pending change like any other: the old row stays on disk until the next
    // Save().
    EXPECT_EQ(OnDisk(file, "Coins"), "20");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(OnDisk(file, "Coins"), "<none>");
}

// A key edited on disk behind the store's back shows whether Save() rewrites keys that did not change.
TEST(SqliteStoreTest, SaveWritesOnlyTheKeysThatChanged) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    SqliteStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("Untouched", 1);
    store.SetInt("SetToSameValue", 2);
    ASSERT_TRUE(store.Save());
    // There is no WHERE clause, so both rows become 99 while the store still remembers 1 and 2. A
    // key that Save() rewrites would lose its 99.
    RawDatabase(file).Exec("UPDATE prefs SET int_value = 99");

    // Setting the value the store already holds does not mark the key as changed; otherwise the 99
    // on disk would turn back into 2.
    store.SetInt("SetToSameValue", 2);
    store.SetInt("Changed", 3);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(OnDisk(file, "Untouched"), "99");
    EXPECT_EQ(OnDisk(file, "SetToSameValue"), "99");
    EXPECT_EQ(OnDisk(file, "Changed"), "3");
}

TEST(SqliteStoreTest, CloseAndDestructorSavePendingWrites) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    {
        SqliteStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("ByClose", 1);
        EXPECT_TRUE(store.Close());
        EXPECT_FALSE(store.isOpen());
        EXPECT_EQ(store.GetInt("ByClose"), 1);  // still readable after closing
    }
    {
        // The inner scope ends without Save() or Close(), leaving the destructor to write the
        // value before the file is opened again below.
        SqliteStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetString("ByDestructor", "yes");
    }
    SqliteStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("ByClose"), 1);
    EXPECT_EQ(store.GetString("ByDestructor"), "yes");
}

// While another process holds the write lock the save fails; nothing is lost, the next one writes it.
TEST(SqliteStoreTest, AFailedSaveKeepsTheChangesForTheNextSave) {
    TempFolder folder;
    const auto file = folder / "prefs.db";
    SqliteStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("Coins", 5);
    {
        RawDatabase other(file);
        // IMMEDIATE takes the write lock at once, without needing a write first, so the store's
        // save meets a lock that is already held.
        other.Exec("BEGIN IMMEDIATE");
        EXPECT_FALSE(store.Save());
        EXPECT_NE(store.lastError().find("locked"), std::string::npos) << store.lastError();
        // The lock has to be released before the retry below, which succeeds without Coins being
        // set again.
        other.Exec("ROLLBACK");
    }
    EXPECT_TRUE(store.Save()) << store.lastError();
    // A successful save also clears the error left by the failed one.
    EXPECT_TRUE(store.lastError().empty());
    EXPECT_EQ(OnDisk(file, "Coins"), "5");
}

TEST(SqliteStoreTest, SavingWhenNotOpenFailsButKeepsValuesInMemory) {
    SqliteStore store;
    store.SetInt("Coins", 5);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.lastError().empty());
    EXPECT_EQ(store.GetInt("Coins"), 5);
}

TEST(SqliteStoreTest, AFolderThatCannotBeCreatedIsReported) {
    TempFolder folder;
    // A plain file occupies the folder's name, so the folder cannot be created, whatever the
    // user's permissions.
    WriteBytes(folder / "not-a-folder", "a file where the save folder should be");
    SqliteStore store;
    EXPECT_FALSE(store.Open(folder / "not-a-folder/prefs.db"));
    EXPECT_FALSE(store.isOpen());
    EXPECT_NE(store.lastError().find("not-a-folder"), std::string::npos) << store.lastError();
    // Failing to open is reported through lastError() alone; no notice is left for the player.
    EXPECT_EQ(store.TakeNotice(), std::nullopt);
}

TEST(SqliteStoreTest, AReadOnlyFolderIsReportedAndNothingIsMovedAside) {
    // Permission bits do not stop root, so the open would succeed and the expectations below would
    // fail.
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempFolder folder;
    const auto saves = folder / "saves";
    std::filesystem::create_directories(saves);
    // Mode 0555 still lets the folder be listed and entered but not written, so no database file
    // can be created in it.
    chmod(saves.c_str(), 0555);
    SqliteStore store;
    EXPECT_FALSE(store.Open(saves / "prefs.db"));
    EXPECT_NE(store.lastError().find("saves"), std::string::npos) << store.lastError();
    // Neither a new database nor a moved-aside copy may appear: a folder without write access is
    // not treated as damage.
    EXPECT_TRUE(std::filesystem::is_empty(saves));
    // Gives write access back. The checks above are EXPECTs, which do not return on failure, so
    // this line is reached even when one of them fails.
    chmod(saves.c_str(), 0755);
}

}  // namespace

// One contract checked on every store the game can run with: what the game reads back after its own
// writes, and after a save and a fresh start.
#include <gtest/gtest.h>
#include <climits>
#include <memory>
#include <string>
#include "TempFolder.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

namespace {

// Declared but never defined, so adding a store to the type list without writing its
// specialisation fails to compile.
template <class Store>
class StoreUnderTest;

template <>
class StoreUnderTest<MemoryStore> {
public:
    IStore& store() { return _store; }
    // A memory store has no next start: the values simply stay.
    void SaveAndRestart() { EXPECT_TRUE(_store.Save()); }

private:
    MemoryStore _store;
};

template <>
class StoreUnderTest<SqliteStore> {
public:
    // The first open goes through Restart too, where the reset finds an empty pointer and does
    // nothing. ASSERT_TRUE needs a function returning void, so it could not stand in the
    // constructor itself.
    StoreUnderTest() { Restart(); }
    IStore& store() { return *_store; }
    // Saves, then reads everything back through a new store on the same file, as the next launch does.
    void SaveAndRestart() {
        EXPECT_TRUE(_store->Save()) << _store->lastError();
        Restart();
    }

private:
    void Restart() {
        // Destroys the old store before the next one is built, so two of them never hold prefs.db
        // at once and what is read back can only come from the file.
        _store.reset();
        _store = std::make_unique<SqliteStore>();
        ASSERT_TRUE(_store->Open(_folder / "prefs.db")) << _store->lastError();
    }

    // Members are destroyed in reverse order, so the store must stay declared after the folder: it
    // goes first, and only then is the folder removed from under its file.
    TempFolder _folder;
    std::unique_ptr<SqliteStore> _store;
};

template <class Store>
class StoreBehaviourTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with an empty store and
    // may reuse keys such as "Coins".
    StoreUnderTest<Store> under;
    IStore& store() { return under.store(); }
};

using Stores = testing::Types<MemoryStore, SqliteStore>;
TYPED_TEST_SUITE(StoreBehaviourTest, Stores);

TYPED_TEST(StoreBehaviourTest, AbsentKeysGiveTheCallersDefault) {
    IStore& store = this->store();
    EXPECT_EQ(store.GetInt("BestScore"), 0);
    EXPECT_EQ(store.GetInt("BestScore", 42), 42);
    EXPECT_EQ(store.GetString("PlayerName"), "");
    EXPECT_EQ(store.GetString("PlayerName", "Guest"), "Guest");
    EXPECT_FALSE(store.HasKey("BestScore"));
    EXPECT_FALSE(store.HasKey("PlayerName"));
}

// A key holds one value of one type. Writing the other type replaces it, and reading with the
// wrong type gives the caller's default instead of a conversion. The restarts check that the file
// keeps the type as well, in both directions.
TYPED_TEST(StoreBehaviourTest, LastWriteDecidesTheType) {
    IStore& store = this->store();
    store.SetInt("Slot", 5);
    EXPECT_EQ(store.GetString("Slot", "none"), "none");
    store.SetString("Slot", "five");
    EXPECT_EQ(store.GetInt("Slot", -1), -1);

    this->under.SaveAndRestart();
    // Fetched again because the restart destroys the SqliteStore that the earlier reference
    // pointed to. Code added after a SaveAndRestart must do the same.
    IStore& after = this->store();
    EXPECT_TRUE(after.HasKey("Slot"));
    EXPECT_EQ(after.GetString("Slot"), "five");
    EXPECT_EQ(after.GetInt("Slot", -1), -1);
    after.SetInt("Slot", 6);
    this->under.SaveAndRestart();
    EXPECT_EQ(this->store().GetInt("Slot"), 6);
    EXPECT_EQ(this->store().GetString("Slot", "none"), "none");
}

TYPED_TEST(StoreBehaviourTest, KeysAreCaseSensitive) {
    IStore& store = this->store();
    store.SetInt("Coins", 1);
    store.SetInt("coins", 2);
    this->under.SaveAndRestart();
    EXPECT_EQ(this->store().GetInt("Coins"), 1);
    EXPECT_EQ(this->store().GetInt("coins"), 2);
    EXPECT_FALSE(this->store().HasKey("COINS"));
}

// Keys and texts that would break a store building SQL from strings, plus the edges of each type.
TYPED_TEST(StoreBehaviourTest, AwkwardKeysAndValuesRoundTrip) {
    struct Case {
        std::string key;
        int number;
        std::string text;
    };
    // The text with a NUL gives its length, 10, because a plain literal would end after "nul".
    // Zero and the empty text are values here, and must not be taken for absent keys.
    const Case cases[] = {
        {"it's", INT_MIN, "O'Brien"},
        {"\"quoted\"", INT_MAX, "say \"hi\""},
        {"'); DROP TABLE prefs; --", -1, "'; DELETE FROM prefs WHERE '1'='1"},
        {"x' OR '1'='1", 0, "?1 ?2 :name @p $v"},
        {"", 7, ""},
        {"  padded  ", 8, std::string("nul\0inside", 10)},
        {"关卡_3！", 9, "最高分 ✓"},
        {"%_*[]\\", 10, std::string(10000, 'z')},
    };
    IStore& store = this->store();
    for (const Case& c : cases) {
        // The prefixes keep the two writes on separate keys; on one key the text would replace the
        // number. They also mean the empty key is stored as "int:" and "text:".
        store.SetInt("int:" + c.key, c.number);
        store.SetString("text:" + c.key, c.text);
    }
    this->under.SaveAndRestart();
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + c.key);
        // The defaults 12345 and "absent" equal none of the stored values, so a lost key fails the
        // check. With the usual default of 0, the case that stores 0 would pass even if its key
        // were gone.
        EXPECT_EQ(this->store().GetInt("int:" + c.key, 12345), c.number);
        EXPECT_EQ(this->store().GetString("text:" + c.key, "absent"), c.text);
    }
}

TYPED_TEST(StoreBehaviourTest, DeleteAllForgetsEveryKeyButLaterWritesStay) {
    IStore& store = this->store();
    store.SetInt("Coins", 300);
    store.SetString("Skin", "red");
    this->under.SaveAndRestart();

    // Runs on a store that has just been reopened, so the keys to forget come from the file and
    // not from pending writes. The second restart shows that the deletion reached the file too,
    // and that "Tutorial", written after it, was not swept away.
    this->store().DeleteAll();
    EXPECT_FALSE(this->store().HasKey("Coins"));
    this->store().SetInt("Tutorial", 1);
    this->under.SaveAndRestart();
    EXPECT_FALSE(this->store().HasKey("Coins"));
    EXPECT_FALSE(this->store().HasKey("Skin"));
    EXPECT_EQ(this->store().GetInt("Tutorial"), 1);
}

TYPED_TEST(StoreBehaviourTest, RepeatedSavesKeepTheLatestValues) {
    for (int run = 1; run <= 3; ++run) {
        this->store().SetInt("Runs", run);
        this->store().SetString("LastMap", "map" + std::to_string(run));
        EXPECT_TRUE(this->store().Save());
        EXPECT_TRUE(this->store().Save());  // nothing changed: still fine
    }
    this->under.SaveAndRestart();
    EXPECT_EQ(this->store().GetInt("Runs"), 3);
    EXPECT_EQ(this->store().GetString("LastMap"), "map3");
}

}  // namespace

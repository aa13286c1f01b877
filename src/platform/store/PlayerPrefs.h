#pragma once
#include <span>
#include <string>
#include <vector>

class IStore;

// The range an int key may hold, and what a read gives when the key holds no int.
struct IntKeyRule {
    const char* key;
    int min = 0;
    int max = 0;
    int absent = 0;
};

// The store the game reads its progress from, reachable from any game code. The app opens a store at
// start-up and hands it over with Use(); until then (and in tests that set none) an internal MemoryStore
// answers, so nothing crashes and nothing is kept. Main thread only.
//
// Int keys with a rule are kept inside their range at this one boundary: a write is clamped into it, and
// MendStoredValues() mends what a store brought from disk, so game code can add 1 to a saved level or
// index a table with it without checking.
class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    // Does not take ownership: the store must outlive its use here. Use(nullptr) goes back to the
    // internal MemoryStore, as it was left.
    static void Use(IStore* store);
    static IStore& Store();  // the store in use

    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool Save();
    static bool HasKey(const std::string& key);

    // Replaces the rules; the keys' texts must outlive their use. An empty span removes every rule.
    static void SetIntRules(std::span<const IntKeyRule> rules);
    // Mends the ruled keys of the store in use: an int out of range becomes the nearest value in range; a
    // string where an int belongs becomes the key's absent value. Returns one line per mended key, for
    // telling the player; the mended values are written to the store (saved at its next Save()).
    static std::vector<std::string> MendStoredValues();
};

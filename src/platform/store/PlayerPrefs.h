#pragma once
#include <string>

class IStore;

// The store the game reads its progress from, reachable from any game code. The app opens a store at
// start-up and hands it over with Use(); until then (and in tests that set none) an internal MemoryStore
// answers, so nothing crashes and nothing is kept. Main thread only.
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
};

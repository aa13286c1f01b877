#include "PlayerPrefs.h"
#include "MemoryStore.h"

namespace {

IStore* current = nullptr;

IStore& Fallback() {
    static MemoryStore store;
    return store;
}

}  // namespace

void PlayerPrefs::Use(IStore* store) { current = store; }

IStore& PlayerPrefs::Store() { return current ? *current : Fallback(); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void PlayerPrefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
bool PlayerPrefs::Save() { return Store().Save(); }
bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }

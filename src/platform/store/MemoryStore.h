#pragma once
#include "IStore.h"
#include "StoreTable.h"

// Progress kept only for the life of the process: for tests, and for the game when no save folder can
// be written. Save() keeps nothing and reports success.
class MemoryStore final : public IStore {
public:
    int GetInt(const std::string& key, int defaultValue = 0) const override { return _table.GetInt(key, defaultValue); }
    void SetInt(const std::string& key, int value) override { _table.SetInt(key, value); }
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override {
        return _table.GetString(key, defaultValue);
    }
    void SetString(const std::string& key, const std::string& value) override { _table.SetString(key, value); }
    bool Save() override;
    bool HasKey(const std::string& key) const override { return _table.Has(key); }
    void DeleteAll() override { _table.Clear(); }

private:
    StoreTable _table;
};

#pragma once
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

// The in-memory side of a store: the typed value of every key, and which keys changed since the last
// save. Lookups by an existing std::string allocate nothing, so game code may read and write per frame.
class StoreTable {
public:
    using Value = std::variant<int, std::string>;
    struct Entry {
        Value value;
        bool dirty = false;  // changed since the last MarkSaved()
    };
    using Item = std::pair<const std::string, Entry>;

    const Value* Find(const std::string& key) const;
    int GetInt(const std::string& key, int defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    bool Has(const std::string& key) const { return Find(key) != nullptr; }

    // A write that leaves the value and its type as they were changes nothing and is not saved again.
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);

    // Removes every key; the next save must clear the disk copy before writing the dirty keys.
    void Clear();
    // Replaces every value with what the disk holds; nothing is dirty afterwards.
    void Reset();
    void Load(std::string key, Value value);  // a value read from disk: not dirty

    bool HasChanges() const { return _cleared || !_dirty.empty(); }
    bool cleared() const { return _cleared; }
    // The changed keys in the order they first changed. Pointers stay valid until Clear() or Reset().
    std::span<const Item* const> dirty() const { return _dirty; }
    // Call after the changes are on disk. The dirty list keeps its capacity, so steady play allocates
    // nothing here.
    void MarkSaved();
    // Every key changed, so the next save writes all of them (to a fresh file).
    void MarkAllDirty();

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };

    void MarkDirty(Item& item);

    std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> _entries;
    std::vector<Item*> _dirty;
    bool _cleared = false;  // DeleteAll() since the last save
};

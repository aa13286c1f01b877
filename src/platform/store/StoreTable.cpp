/*
 * Keeps the values in a hash map and, beside it, a list of pointers to the changed items, so a
 * save visits the changes alone. An entry's dirty flag is true while it is in that list, which
 * keeps it from being listed twice. The pointers survive new keys because unordered_map does not
 * move its elements when it rehashes.
 */
#include "StoreTable.h"

const StoreTable::Value* StoreTable::Find(const std::string& key) const {
    const auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &it->second.value;
}

int StoreTable::GetInt(const std::string& key, int defaultValue) const {
    const Value* value = Find(key);
    const int* number = value ? std::get_if<int>(value) : nullptr;
    return number ? *number : defaultValue;
}

std::string StoreTable::GetString(const std::string& key, const std::string& defaultValue) const {
    const Value* value = Find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : defaultValue;
}

void StoreTable::SetInt(const std::string& key, int value) {
    auto [it, inserted] = _entries.try_emplace(key);
    Entry& entry = it->second;
    // A new entry already holds int 0, so without this test a first SetInt(key, 0) would look
    // unchanged and never be saved.
    if (!inserted) {
        if (const int* old = std::get_if<int>(&entry.value); old && *old == value) return;
    }
    entry.value = value;
    MarkDirty(*it);
}

void StoreTable::SetString(const std::string& key, const std::string& value) {
    auto [it, inserted] = _entries.try_emplace(key);
    Entry& entry = it->second;
    if (!inserted) {
        if (const std::string* old = std::get_if<std::string>(&entry.value); old && *old == value) return;
    }
    entry.value = value;  // assigns into the held string when it already is one, reusing its buffer
    MarkDirty(*it);
}

void StoreTable::Clear() {
    _entries.clear();
    _dirty.clear();
    // Makes HasChanges() true even when the table is left empty, so the removal itself gets saved.
    _cleared = true;
}

void StoreTable::Reset() {
    _entries.clear();
    _dirty.clear();
    _cleared = false;
}

void StoreTable::Load(std::string key, Value value) {
    // Leaves the dirty list alone, so call it for keys that are not in that list, as after
    // Reset().
    _entries.insert_or_assign(std::move(key), Entry{std::move(value), false});
}

void StoreTable::MarkSaved() {
    for (Item* item : _dirty) item->second.dirty = false;
    _dirty.clear();
    _cleared = false;
}

void StoreTable::MarkAllDirty() {
    for (Item& item : _entries) MarkDirty(item);
}

void StoreTable::MarkDirty(Item& item) {
    if (item.second.dirty) return;
    item.second.dirty = true;
    _dirty.push_back(&item);
}

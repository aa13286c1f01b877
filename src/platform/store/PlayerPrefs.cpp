/*
 * Forwards each read and write to the store in use, narrowing an int write first when its key has
 * a rule. Writes find their rule through a hash index, while mending walks the same rules as a
 * list. Reads are not clamped, so an out-of-range value from disk reaches the caller until
 * MendStoredValues() has run; that call needs the store and the rules to be set before it.
 */
#include "PlayerPrefs.h"
#include "MemoryStore.h"
#include <climits>
#include <string_view>
#include <unordered_map>

namespace {

IStore* current = nullptr;

IStore& Fallback() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static MemoryStore store;
    return store;
}

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

struct RuleTable {
    std::vector<IntKeyRule> list;  // in the order given, so mending reports in a stable order
    // Looked up with the caller's std::string on every write: allocates nothing.
    std::unordered_map<std::string_view, std::size_t, KeyHash, std::equal_to<>> index;
};

RuleTable& Rules() {
    static RuleTable rules;
    return rules;
}

// The result points into the rule list and is good only until the next SetIntRules().
const IntKeyRule* RuleFor(const std::string& key) {
    const RuleTable& rules = Rules();
    if (rules.list.empty()) return nullptr;
    const auto it = rules.index.find(std::string_view(key));
    return it == rules.index.end() ? nullptr : &rules.list[it->second];
}

// A stored text as one short line of a message.
std::string Shown(const std::string& text) {
    // Counted in bytes: a text of 41 bytes shows its first 40 and three dots.
    std::string shown = text.size() > 40 ? text.substr(0, 40) + "..." : text;
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    return shown;
}

int Clamp(const IntKeyRule& rule, int value) { return value < rule.min ? rule.min : (value > rule.max ? rule.max : value); }

}  // namespace

void PlayerPrefs::Use(IStore* store) { current = store; }

IStore& PlayerPrefs::Store() { return current ? *current : Fallback(); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }

void PlayerPrefs::SetInt(const std::string& key, int value) {
    const IntKeyRule* rule = RuleFor(key);
    Store().SetInt(key, rule ? Clamp(*rule, value) : value);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
bool PlayerPrefs::Save() { return Store().Save(); }
bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }

void PlayerPrefs::SetIntRules(std::span<const IntKeyRule> rules) {
    RuleTable& table = Rules();
    table.list.assign(rules.begin(), rules.end());
    table.index.clear();
    // The index views the key texts without copying them. If a key is listed twice, the last rule
    // governs writes.
    for (std::size_t i = 0; i < table.list.size(); ++i) table.index.insert_or_assign(std::string_view(table.list[i].key), i);
}

std::vector<std::string> PlayerPrefs::MendStoredValues() {
    std::vector<std::string> mended;
    IStore& store = Store();
    for (const IntKeyRule& rule : Rules().list) {
        const std::string key(rule.key);
        // A missing key stays missing, so readers still get their own default.
        if (!store.HasKey(key)) continue;
        // No int answers both defaults with itself: the key holds a string.
        const bool isInt = store.GetInt(key, INT_MIN) != INT_MIN || store.GetInt(key, INT_MAX) != INT_MAX;
        // A stored INT_MIN fails the first test but passes the second; a string fails both.
        if (!isInt) {
            // The message is built before SetInt() replaces the text it quotes.
            mended.push_back("saved " + key + " holds the text '" + Shown(store.GetString(key)) +
                             "' where a whole number belongs; using " + std::to_string(rule.absent));
            store.SetInt(key, rule.absent);
            continue;
        }
        const int value = store.GetInt(key);
        const int kept = Clamp(rule, value);
        // With a range of 1 to 50, 7 is left unwritten and 0 becomes 1.
        if (kept == value) continue;
        mended.push_back("saved " + key + " is " + std::to_string(value) + ", outside " + std::to_string(rule.min) +
                         " to " + std::to_string(rule.max) + "; using " + std::to_string(kept));
        store.SetInt(key, kept);
    }
    return mended;
}

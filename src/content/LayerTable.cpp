/*
 * Turns the layer JSON into names by index plus a list of pairs to ignore, and pushes both into
 * the process-wide LayerMask and Physics. FromJsonText only builds the table and leaves the engine
 * untouched; LoadFromFolder also applies it. Names must be filled in before a collision rule is
 * read, because rules name layers and are resolved against those slots.
 */
#include "LayerTable.h"
#include "ConfigSection.h"
#include "ContentFile.h"
#include "platform/physics/Physics.h"
#include <algorithm>
#include <nlohmann/json.hpp>

namespace {
using nlohmann::json;

int LayerNamed(const LayerTable& t, const ConfigSection& s, const std::string& field, const json& v) {
    const std::string name = s.Text(field, v);
    for (int i = 0; i < LayerMask::kLayerCount; ++i) {
        if (t.names[static_cast<size_t>(i)] == name) return i;
    }
    // Fail must not return: there is no index to give for an unknown name.
    s.Fail(field, "names \"" + name + "\", which is not in 'layers'");
}

std::vector<int> LayerList(const LayerTable& t, const ConfigSection& s, const std::string& field, const json& v) {
    if (!v.is_array()) s.Fail(field, "must be a list of layer names");
    std::vector<int> out;
    // The position goes into the field name, so a fault in the second entry is reported as
    // "ignores[1]".
    for (size_t i = 0; i < v.size(); ++i) out.push_back(LayerNamed(t, s, field + "[" + std::to_string(i) + "]", v[i]));
    return out;
}

void ReadCollisions(LayerTable& t, const ConfigSection& top, const json& v) {
    const ConfigSection collisions(v, top.file(), "collisions");
    for (const auto& [name, rule] : collisions.Fields()) {
        // The rule's key is itself a layer name; wrapping it as json sends it through the same
        // lookup and error as the list entries.
        const int layer = LayerNamed(t, collisions, name, json(name));
        const ConfigSection r(*rule, top.file(), collisions.Inside(name));
        for (const auto& [key, list] : r.Fields()) {
            if (key == "ignores") {
                for (int other : LayerList(t, r, key, *list)) t.ignoredPairs.emplace_back(layer, other);
            } else if (key == "touchesOnly") {
                const std::vector<int> touched = LayerList(t, r, key, *list);
                // Stored as the complement: with Ground and Ramp listed, each other index is
                // ignored, the layer itself and unnamed slots included. An empty list ignores them
                // all.
                for (int other = 0; other < LayerMask::kLayerCount; ++other) {
                    if (std::find(touched.begin(), touched.end(), other) == touched.end()) t.ignoredPairs.emplace_back(layer, other);
                }
            } else {
                r.Unknown(key, "ignores, touchesOnly");
            }
        }
    }
}
}  // namespace

LayerTable LayerTable::FromJsonText(const std::string& text, const std::string& sourceName) {
    const json j = ContentFile::Parse(text, sourceName);
    const ConfigSection top(j, sourceName);
    const json* layers = top.Find("layers");
    if (layers == nullptr) top.Fail("layers", "is missing: an object of layer names and indices");
    const ConfigSection s(*layers, sourceName, "layers");
    LayerTable t;
    for (const auto& [name, index] : s.Fields()) {
        // The index is bounded before it is used on the array. An empty slot counts as free, so a
        // second name for the same index is refused.
        std::string& slot = t.names[static_cast<size_t>(s.Int(name, *index, 0, LayerMask::kLayerCount - 1))];
        if (!slot.empty()) s.Fail(name, "shares index " + index->dump() + " with '" + slot + "'");
        slot = name;
    }
    // A second pass, so "collisions" may stand before "layers" in the file.
    for (const auto& [key, value] : top.Fields()) {
        if (key == "collisions") ReadCollisions(t, top, *value);
        else if (key != "layers") top.Unknown(key, "layers, collisions");
    }
    return t;
}

LayerTable LayerTable::LoadFromFolder(const std::filesystem::path& configFolder) {
    const auto file = configFolder / "layers.json";
    LayerTable t = FromJsonText(ContentFile::ReadText(file), ContentFile::Label(file));
    // Reached only when parsing succeeded; a throw above leaves the engine's current table as it
    // was.
    t.Apply();
    return t;
}

void LayerTable::Apply() const {
    LayerMask::SetNames(names);
    // Clears pairs an earlier table ignored, which would otherwise linger. Starting b at a visits
    // each unordered pair once, a layer with itself included.
    for (int a = 0; a < LayerMask::kLayerCount; ++a) {
        for (int b = a; b < LayerMask::kLayerCount; ++b) Physics::IgnoreLayerCollision(a, b, false);
    }
    for (const auto& [a, b] : ignoredPairs) Physics::IgnoreLayerCollision(a, b, true);
}

/*
 * Maps layer names to numbers and back through one shared table, built on first use and replaced
 * whole by SetNames or ResetNames.
 */
#include "LayerMask.h"

namespace {
std::array<std::string, LayerMask::kLayerCount> BuiltinNames() {
    std::array<std::string, LayerMask::kLayerCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = BuiltinNames();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings: without this, an empty name would match layer 3 of the
    // built-in table.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= kLayerCount) return none;
    // The reference points into the table, so a later SetNames changes the text behind it.
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        // Unsigned, so that layer 31 can be shifted too; "Default" and "Water" give 1 | 16 = 17.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

void LayerMask::SetNames(const std::array<std::string, kLayerCount>& names) { Names() = names; }

void LayerMask::ResetNames() { Names() = BuiltinNames(); }

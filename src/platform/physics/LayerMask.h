#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Layers 0–31 and masks of them. The names come from a table the game loads from its config at boot
// (SetNames); until then only the engine's own names are known: "Default" 0, "TransparentFX" 1,
// "Ignore Raycast" 2, "Water" 4, "UI" 5.
struct LayerMask {
    static constexpr int kLayerCount = 32;

    int value = 0;  // bit i set = layer i is in the mask

    LayerMask() = default;
    LayerMask(int bits) : value(bits) {}  // NOLINT: a mask is an int wherever the game passes one
    operator int() const { return value; }  // NOLINT

    // The layer with that exact name, or −1.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" for an unnamed layer or an index outside 0–31.
    static const std::string& LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);

    // Replaces the whole table; an empty string leaves that layer unnamed.
    static void SetNames(const std::array<std::string, kLayerCount>& names);
    // Back to the engine's own names (tests).
    static void ResetNames();
};

#pragma once
#include <array>
#include <string_view>

// The game's UI sprites. Images name them ("gem"); rich text counts them ("<sprite=0>" is the gem, as
// prices and gem totals show it), so the order is fixed: add new sprites at the end. The window front end
// draws each one by code into its atlas, followed by the shop's product pictures (content/ProductIcons.h),
// which images name ("hat_7") but rich text does not count.
struct UiSprites {
    static constexpr std::array<std::string_view, 12> kNames = {
        "gem", "key", "star", "fever", "magnet", "shield", "slowmo", "lock", "check", "gift", "badge", "none",
    };
    static constexpr int kCount = static_cast<int>(kNames.size());

    // The index of a name, or −1 for a name the atlas does not have.
    static constexpr int IndexOf(std::string_view name) {
        for (int i = 0; i < kCount; ++i) {
            if (kNames[static_cast<size_t>(i)] == name) return i;
        }
        return -1;
    }
};

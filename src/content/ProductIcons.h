#pragma once
#include "meta/LocalProductType.h"
#include <cstdint>
#include <string>
#include <vector>

struct CatalogueConfig;

// The shop's product pictures, rendered from the very models the runner wears (OutfitModels, and the
// runner's figure in each skin's colours) into square RGBA images that the window's UI atlas takes in as
// sprites named "skin_3", "hat_7", "glas_2". Rendering is by the CPU, once, when the atlas is first
// painted, so headless runs never pay for it.
struct ProductIcons {
    static constexpr int kSize = 120;  // pixels a side: an atlas cell inside its margin
    struct Icon {
        std::string name;
        std::vector<uint8_t> rgba;  // kSize × kSize, straight alpha, row 0 at the bottom
    };

    static std::string NameOf(LocalProductType type, int id);
    // Remembers the catalogue whose products get icons; the icons are rendered on the next Icons().
    static void Install(const CatalogueConfig& catalogue);
    // Every product's icon, rendered on first use after Install; empty before any Install.
    static const std::vector<Icon>& Icons();
    // Changes with each Install, so the atlas knows to paint itself again.
    static int Version();
    // One product's icon on its own (tests, tools).
    static Icon Render(const CatalogueConfig& catalogue, LocalProductType type, int id);
};

/*
 * Turns a product catalogue into a list of named RGBA pictures, made lazily and kept until the
 * catalogue is replaced. Install stores the catalogue and drops the old pictures, the next Icons
 * call renders the new ones, and Version tells a caller that its copy is out of date. They share
 * one static state without a lock, so calls from several threads need outside ordering.
 */
#include "ProductIcons.h"
#include "CatalogueConfig.h"
#include "IconRenderer.h"
#include "OutfitModels.h"
#include <memory>

namespace {
struct State {
    std::unique_ptr<CatalogueConfig> catalogue;
    std::vector<ProductIcons::Icon> icons;
    bool rendered = false;
    int version = 0;
};
State& Current() {
    static State s;
    return s;
}
// Indexed by the numeric value of LocalProductType, so the order must follow that enum.
constexpr const char* kPrefixes[kProductTypeCount] = {"skin_", "hat_", "glas_"};
}  // namespace

std::string ProductIcons::NameOf(LocalProductType type, int id) { return kPrefixes[static_cast<int>(type)] + std::to_string(id); }

void ProductIcons::Install(const CatalogueConfig& catalogue) {
    State& s = Current();
    // A copy, because rendering happens later, when the caller's catalogue may be gone.
    s.catalogue = std::make_unique<CatalogueConfig>(catalogue);
    s.icons.clear();
    s.rendered = false;
    ++s.version;
}

int ProductIcons::Version() { return Current().version; }

const std::vector<ProductIcons::Icon>& ProductIcons::Icons() {
    State& s = Current();
    if (s.rendered || s.catalogue == nullptr) return s.icons;
    s.rendered = true;
    for (int t = 0; t < kProductTypeCount; ++t) {
        const auto type = static_cast<LocalProductType>(t);
        for (int id = 0; id < s.catalogue->Count(type); ++id) s.icons.push_back(Render(*s.catalogue, type, id));
    }
    return s.icons;
}

ProductIcons::Icon ProductIcons::Render(const CatalogueConfig& catalogue, LocalProductType type, int id) {
    Icon icon;
    icon.name = NameOf(type, id);
    const auto products = catalogue.Products(type);
    if (id < 0 || static_cast<size_t>(id) >= products.size()) {
        // An id outside the catalogue still gets a full-sized picture, fully transparent: 120 *
        // 120 * 4 = 57600 zero bytes.
        icon.rgba.assign(static_cast<size_t>(kSize * kSize * 4), 0);
        return icon;
    }
    const CatalogueConfig::Product& p = products[static_cast<size_t>(id)];
    if (type == LocalProductType::Skin) {
        icon.rgba = IconRenderer::RenderFigure(p.gradient, p.accents, kSize);
    } else {
        const OutfitModels::Model model = type == LocalProductType::Hat ? OutfitModels::Hat(p.model) : OutfitModels::Glasses(p.model);
        // Hats from the front and a little above and to the side; glasses nearly face on, their arms behind.
        const bool hat = type == LocalProductType::Hat;
        icon.rgba = IconRenderer::RenderModel(model, p.color, p.accent, kSize, hat ? 28.0f : 6.0f, hat ? 25.0f : 10.0f);
    }
    return icon;
}

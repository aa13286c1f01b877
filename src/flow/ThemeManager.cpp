/*
 * Applies a theme by copying its sky and fog into the global RenderSettings; selection by level
 * goes through an index first.
 */
#include "ThemeManager.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

int ThemeManager::ThemeIndexFor(int level, int themeCount) {
    if (themeCount <= 0) return -1;
    // Level 3 gives 4 / 5 = 0 and level 4 gives 1; with three themes, level 14 wraps back to 0.
    return ((level + 1) / 5) % themeCount;
}

void ThemeManager::SetTheme(int themeID) {
    // Also absorbs the -1 of an empty theme list, leaving the current look.
    if (themeID < 0 || themeID >= static_cast<int>(_themes.size())) return;
    SetTheme(_themes[static_cast<size_t>(themeID)]);
}

void ThemeManager::SetTheme(const Theme& theme) {
    if (const Material* sky = theme.skyboxMaterial.get()) {
        if (sky->HasProperty("_TopColor")) RenderSettings::skyTopColor = sky->GetColor("_TopColor");
        if (sky->HasProperty("_HorizonColor")) RenderSettings::skyHorizonColor = sky->GetColor("_HorizonColor");
        if (sky->HasProperty("_BottomColor")) RenderSettings::skyBottomColor = sky->GetColor("_BottomColor");
    }
    RenderSettings::fogColor = theme.fogColor;
    if (theme.enviroment != nullptr) theme.enviroment->SetActive(true);
    // Only the address is kept, so the theme must stay in place while applied() is used.
    _applied = &theme;
}

void ThemeManager::GetCurrentTheme(int level) { SetTheme(ThemeIndexFor(level, static_cast<int>(_themes.size()))); }

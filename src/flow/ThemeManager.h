#pragma once
#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"
#include <memory>
#include <string>
#include <vector>

class Material;

// The visual theme of a level: sky, fog colour and optional environment objects. Ordinary levels
// change theme every five levels; bonus and race levels have their own.
class ThemeManager final : public Behaviour {
public:
    struct Theme {
        std::string themeName;
        std::shared_ptr<Material> skyboxMaterial;  // a sky material: "_TopColor", "_HorizonColor", "_BottomColor"
        Color fogColor = Color::white();
        Ref<GameObject> enviroment;        // may be empty
    };

    std::vector<Theme> _themes;
    Theme raceTheme;
    Theme bonusTheme;

    void SetTheme(int themeID);
    // Sky and fog change; the environment, if any, is switched on (other themes' stay as they are).
    void SetTheme(const Theme& theme);
    // Theme number ((level + 1) div 5) mod the number of themes; level is zero-based.
    void GetCurrentTheme(int level);
    void SetBonusTheme() { SetTheme(bonusTheme); }
    void SetRaceTheme() { SetTheme(raceTheme); }

    static int ThemeIndexFor(int level, int themeCount);

    const Theme* applied() const { return _applied; }

private:
    const Theme* _applied = nullptr;
};

#pragma once
#include "Colors.h"
#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"
#include <array>

// The one table of yarn colour values, indexed by Colors.
class ColorManager final : public Behaviour {
public:
    static inline ColorManager* agent = nullptr;
    std::array<Color, kColorCount> colors{Color::blue(), Color::red(), Color::green()};

    const Color& Get(Colors c) const { return colors[static_cast<size_t>(c)]; }

protected:
    void Awake() override;
    void OnDestroy() override;
};

#pragma once

// The HUD sliders, as indices into UIManager's slider values.
enum class SliderType {
    Cannon = 0,
    LevelSlider = 1,
    HealthBarSlider = 2,
};

inline constexpr int kSliderCount = 3;

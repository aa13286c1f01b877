#pragma once

// The power-ups a level can hand out; also the index of each one's HUD icon.
enum class PowerUps { Fever = 0, Magnet = 1, Shield = 2, Slowmo = 3, Key = 4 };

inline constexpr int kPowerUpCount = 5;

#pragma once

// The three yarn colours. Every colour-keyed table of the game is indexed by this value.
enum class Colors { Blue = 0, Red = 1, Green = 2 };

inline constexpr int kColorCount = 3;

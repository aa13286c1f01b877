#pragma once
#include "platform/math/Color.h"

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide look: fog, ambient light and the sky's gradient. Themes set these; they keep their values
// across scene loads, as static settings do.
class RenderSettings {
public:
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    static inline float fogStartDistance = 0.0f;   // world units from the camera, linear fog
    static inline float fogEndDistance = 300.0f;   // world units from the camera, linear fog
    static inline float fogDensity = 0.01f;        // exponential fogs
    static inline Color ambientLight = Color(0.21f, 0.23f, 0.26f, 1.0f);
    static inline Color skyTopColor = Color(0.35f, 0.55f, 0.85f, 1.0f);
    static inline Color skyHorizonColor = Color(0.75f, 0.85f, 0.95f, 1.0f);
    static inline Color skyBottomColor = Color(0.9f, 0.9f, 0.9f, 1.0f);
    // A player's setting, not a scene's (Reset leaves it): draw the pattern each material names in its
    // "_ColorCue" (1 stripes, 2 dots, 3 checks), so colours that look alike to someone still differ.
    static inline bool colorCues = false;

    // Back to the values above (tests, a fresh session).
    static void Reset();
};

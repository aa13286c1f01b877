#pragma once
#include "platform/math/Color.h"
#include "platform/scene/Ref.h"

class Transform;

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
    // What the cameras must not lose sight of (the runner). A piece whose material has a non-zero
    // "_FadeWhenOccluding" (gate beams, hammers, blades) is drawn see-through while it stands between a
    // camera and the point `occlusionFocusHeight` above this object's origin (times its scale). Empty:
    // nothing fades.
    static inline Ref<Transform> occlusionFocus;
    static inline float occlusionFocusHeight = 1.0f;  // world units at scale 1: about the runner's chest
    static inline float occlusionRadius = 0.7f;       // world units round the line of sight that are kept clear
    static inline float occludedAlpha = 0.3f;         // opacity of a piece in the way
    // A flat ground far below the world, drawn by the sky's pass where no mesh covers it, so it costs no
    // pixel the sky would not shade anyway (the theme's scenery sets it): groundColor at groundHeight with
    // a pattern (0 meadow, 1 water, 2 sand, 3 tiles; groundScale world units per unit of it) in
    // groundPatternColor, whose alpha is the pattern's strength. Fog covers it with distance.
    static inline bool ground = false;
    static inline float groundHeight = 0.0f;
    static inline Color groundColor = Color::white();
    static inline Color groundPatternColor = Color::white();
    static inline int groundStyle = 0;
    static inline float groundScale = 3.0f;

    // Back to the values above (tests, a fresh session).
    static void Reset();
};

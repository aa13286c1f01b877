#pragma once
#include "flow/Colors.h"
#include "platform/math/Vector3.h"
#include <functional>

class GameObject;
class StringCharacter;
class StringCharacterAI;

// The calls a torn body makes into systems that sit beside it: the runner's and the opponent's growth,
// the motorcycle, the effects and the vibration. Each owner fills its hook in when it wakes (the runner
// and the opponent for theirs, the effects manager and the haptics for theirs). An empty hook does
// nothing, so a body works on its own in tools and tests; only the vibration has a working default.
// Main thread only.
struct BodyHooks {
    // Lowers the runner's growth target by 0.2, not below 0.
    std::function<void(StringCharacter&)> decressScale;
    // The same for the race opponent.
    std::function<void(StringCharacterAI&)> decressScaleAI;
    // Throws the rider off the motorcycle; destroyStrings also tears what is left of the bike.
    std::function<void(StringCharacter&, bool destroyStrings)> getRidOfBike;
    // One heavy vibration impulse. Default: the device's motor at the heavy strength.
    std::function<void()> heavyImpact;
    // A burst where a part was torn: colour, at most `maxParticles` particles, `scale`.
    std::function<void(const Vector3& position, Colors color, int maxParticles, float scale)> collectedWrongFX;
    // A knock during fever or invincibility: the hazard whose collider touched the body is thrown away
    // or broken into pieces. The argument is the touched collider's own object (it carries the hazard's
    // ObstacleData).
    std::function<void(GameObject& hazard)> throwObject;
    std::function<void(GameObject& hazard)> createBrokenObstacle;

    static BodyHooks& Get();
    // Back to empty hooks and the default vibration (tests).
    static void Reset();

    static constexpr int kHeavyStrength = 2;  // the haptics' heavy level
};

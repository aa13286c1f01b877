#pragma once
#include "flow/Colors.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Template.h"
#include <vector>

class ObstacleData;
class ParticleEmitter;

// The game's particle effects. Effects that repeat often (gem sparkles, colour bursts) come from pools
// used in rotation: the first object is taken, placed, activated and moved to the end of its list, never
// waited for — a burst still playing is simply restarted elsewhere. Rare ones (gem blasts, broken
// obstacles, the colour flash of an upgrade) are created from their templates and destroy themselves.
// Each pool needs at least one object, and changedColorPool four (a fever burst takes four).
class FXManager final : public Behaviour {
public:
    static inline FXManager* agent = nullptr;

    // Scene settings. A template left empty makes a plain particle burst.
    Template ChangedColorParticle;
    std::vector<Ref<GameObject>> wrongCollectedPool;
    Template brokenObstacle;
    std::vector<Ref<GameObject>> changedColorPool;
    float lastTime = 0.0f;  // seconds of game time before which a following colour burst is refused
    std::vector<Ref<GameObject>> gemHitPool;
    Template gemBlast;
    Ref<ParticleEmitter> speedLines;

    // Throws every piece of the obstacle off the track (once) and stops it cutting.
    void ThrowObject(ObstacleData& d);
    // Replaces every piece by a burst of particles sized to it and hides the obstacle.
    void CreateBrokenObstacle(ObstacleData& d);
    // A burst in colour c at p with at most maxParticles; its scale is multiplied by `scale` (over reuses).
    void CreateCollectedWrongFX(const Vector3& p, Colors c, int maxParticles, float scale);
    // A one-off colour flash at p, pointing up (an upgrade bought).
    void CreateChangedColorFX(const Vector3& p, Colors c);
    // The shine's flash following `parent`: one burst, four in fever; refused for 0.2 s of game time after.
    void CreateChangedColorFX(const Vector3& p, Colors c, Transform* parent, bool isFever);
    void CreateCollectedColorGemFX(const Vector3& p);  // a gem's sparkle
    void CreateGemBlast(const Vector3& p);
    // Speed lines: `amount` particles per unit of distance the emitter travels (0 stops them).
    void SetSpeedLines(float amount);

    static constexpr int kThrownLayer = 29;
    static constexpr float kFollowingBurstGap = 0.2f;  // seconds of game time

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The first object of the pool, moved to the end; null for an empty pool.
    static GameObject* TakeFromPool(std::vector<Ref<GameObject>>& pool);
    static void Fire(GameObject& effect);  // activates it and restarts its emitters
    static GameObject* CreateBurst(const Template& t, const char* name);
};

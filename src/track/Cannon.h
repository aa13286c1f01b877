#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

class Animator;

// A cannon by the track, driven by its animator: open and closed (the bool "isOpen") and a shot (the
// trigger "Shoot"). Its operations are called from the scene (trigger events along the level).
class Cannon final : public Behaviour {
public:
    static constexpr const char* kIsOpen = "isOpen";
    static constexpr const char* kShoot = "Shoot";

    Ref<Animator> myAnimator;
    Ref<GameObject> cannonCamera;    // shown while the cannon's camera is in use
    Ref<GameObject> playerPoint;     // where a rider sits
    Ref<GameObject> shootParticles;  // shown (and played) by a shot

    void Open();
    void Close();
    void Shoot();
    void SetCamera(bool active);
};

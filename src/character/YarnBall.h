#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include <vector>

class MeshRenderer;
class SphereCollider;
class StringCharacter;

// How the runner looks in the final roll: a round ball of wound yarn in place of the curled figure,
// with one short strand unwinding from it onto the ground. Looks only: it reads the roll (the ball's
// collider, the runner's health) and moves nothing the roll reads, so the roll plays the same with or
// without it.
//
// Once the roll is on it hides every other renderer of the runner and the loose strings its parts
// trail, and each frame (late, after the roll has moved) puts the ball on the collider: the runner's
// turning turns the wound bands, the tail stays upright behind. The ball shrinks with the string left:
// its radius is the collider's at the start of the roll and `emptyShare` of it when the string is used
// up, its foot on the collider's, or on the runway where the collider sinks into it.
class YarnBall final : public Behaviour {
public:
    Ref<StringCharacter> runner;  // scene setting: the runner whose roll this draws
    Ref<GameObject> turns;        // scene setting: the wound ball (a child), inactive until the roll
    Ref<GameObject> tail;         // scene setting: the unwinding strand (a child), inactive until the roll
    float emptyShare = 0.35f;     // ball radius at health 0, as a share of the collider's

    bool shown() const { return _shown; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Show();
    void PlaceOnCollider();
    void HideLooseStrings();

    bool _shown = false;
    Ref<SphereCollider> _collider;
    std::vector<Ref<MeshRenderer>> _hiddenStrings;  // loose strings hidden while they trail the ball
    std::vector<MeshRenderer*> _renderers;          // the runner's, gathered as the roll starts
};

/*
 * With no runner in the scene the pieces stay put; otherwise each gets its own tween, whose
 * completion destroys it.
 */
#include "CollectedFX.h"
#include "character/StringCharacter.h"
#include "platform/scene/TransformTweens.h"
#include "platform/scene/World.h"

void CollectedFX::Start() {
    if (const StringCharacter* runner = World::Get().FindObjectOfType<StringCharacter>()) CollectMe(runner->transform().position());
}

void CollectedFX::CollectMe(const Vector3& target) {
    for (Transform* node : nodes) {
        if (node == nullptr) continue;
        // A piece 5 units away takes 0.5 s, a nearer one less.
        const float seconds = Vector3::Distance(node->position(), target) / kSpeed;
        TransformTweens::Move(*node, target, seconds).OnComplete([n = Ref<GameObject>(&node->gameObject())] {
            if (n) Object::Destroy(n.get());
        });
    }
}

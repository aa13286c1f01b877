/*
 * Turns a wall of kinematic bricks into flying bodies at the first low contact with the player,
 * and separately paints the bricks by colour. The tag is read from the rigidbody that owns the
 * collider, while the height is that of the collider's own object.
 */
#include "BrickCluster.h"
#include "flow/Presentation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include <algorithm>

void BrickCluster::OnTriggerEnter(Collider* other) {
    if (_burst || other == nullptr) return;
    const Rigidbody* owner = other->attachedRigidbody();
    if (owner == nullptr || !owner->gameObject().CompareTag("Player")) return;
    // Only a low part of the body knocks the bricks out.
    if (other->transform().localPosition().y > kLowestPart) return;
    _burst = true;
    const Vector3 from = other->transform().position();
    for (const Ref<Rigidbody>& ref : bodies) {
        Rigidbody* brick = ref.get();
        if (brick == nullptr) continue;
        // A kinematic body ignores forces, so this has to come before AddForce.
        brick->isKinematic = false;
        // At distance 0.7 the impulse is 1.4 / 0.7 = 2; from 0.35 inwards it stays at 4.
        const float d = std::max(Vector3::Distance(from, brick->transform().position()), kNearest);
        brick->AddForce(brick->transform().forward() * (-kImpulse / d), ForceMode::Impulse);
        // Fallen bricks leave once they have settled, so a burst wall costs the physics nothing later.
        Tweens::DelayedCall(kBrickLifetime, [ref] {
            if (ref) ref->gameObject().SetActive(false);
        }).SetLink(brick->gameObject().handle());
    }
    if (Collider* own = GetComponent<Collider>()) own->SetEnabled(false);
    Presentation::Get().Impact(HapticType::Medium);
}

void BrickCluster::UpdateColors() {
    // A negative colour would become a huge index here, so the single upper check rejects it too.
    const size_t index = static_cast<size_t>(myColor);
    if (index >= colorMaterials.size()) return;
    for (const Ref<Rigidbody>& brick : bodies) {
        if (!brick) continue;
        if (auto* renderer = brick->gameObject().GetComponentInChildren<MeshRenderer>(true)) {
            renderer->SetSharedMaterial(colorMaterials[index]);
        }
    }
}

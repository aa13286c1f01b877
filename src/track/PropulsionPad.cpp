/*
 * Places a jump pad and its landing point, then lays objects along the flight between them. Start
 * lowers the pad's parent and moves the landing point to the nearest road ahead. CreateGems reads
 * that point where it stands at the call, so it has to run after Start to follow the final arc.
 */
#include "PropulsionPad.h"
#include "TrajectoryLine.h"
#include "flow/LevelData.h"
#include "platform/math/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include <algorithm>
#include <limits>
#include <vector>

namespace {
// The lowest world z of the bounds of the first mesh renderer in `road` or below it.
bool NearEdge(const GameObject& road, float& z) {
    const MeshRenderer* renderer = road.GetComponentInChildren<MeshRenderer>(true);
    if (renderer == nullptr) return false;
    z = renderer->bounds().min().z;
    return true;
}
}  // namespace

void PropulsionPad::Start() {
    if (Transform* parent = transform().parent()) {
        const Vector3 p = parent->position();
        parent->SetPosition(Vector3(p.x, kPadHeight, p.z));
    }
    std::vector<Road*> roads;
    World::Get().FindObjectsOfType(roads);
    std::sort(roads.begin(), roads.end(),
              [](const Road* a, const Road* b) { return a->transform().position().z < b->transform().position().z; });
    const float padZ = transform().position().z;
    // The list is sorted by z, so the first match is the nearest road; one whose origin is level
    // with the pad does not count.
    const auto ahead = std::find_if(roads.begin(), roads.end(), [padZ](const Road* r) { return r->transform().position().z > padZ; });
    GameObject* target = targetPosition.get();
    if (ahead == roads.end() || target == nullptr) return;
    float z0 = 0.0f;
    if (!NearEdge((*ahead)->gameObject(), z0)) return;
    const float y = target->transform().position().y;
    target->transform().SetPosition(Vector3(0.0f, y, z0 + kLandingInset));
}

void PropulsionPad::CreateGems(float reachTime, const Vector3& playerPosition) {
    if (created) return;
    // Set ahead of the landing point check, so a call without a landing point also counts as the
    // one call.
    created = true;
    GameObject* target = targetPosition.get();
    if (target == nullptr) return;
    // Drawn once, outside the loop, so the whole row shifts together and keeps the shape of the
    // flight.
    const float r = Random::Range(-1.0f, 1.0f);
    const std::vector<Vector3> points = TrajectoryLine::GetPositions(playerPosition, target->transform().position(), reachTime);
    const int n = static_cast<int>(points.size());
    // Integer division: 20 samples give i = 6 to 13, while 1 or 2 samples are all used.
    for (int i = n / 3; i < n - n / 3; ++i) {
        const Vector3& p = points[static_cast<size_t>(i)];
        if (GameObject* copy = Instantiate(trajectoryObject, nullptr)) {
            copy->transform().SetPositionAndRotation(Vector3(p.x + r, p.y + kTrailLift, p.z), Quaternion::identity());
        }
    }
}

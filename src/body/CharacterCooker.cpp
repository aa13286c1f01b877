/*
 * Runs a queue of body-part meshes past the string gun, one at a time. FixedUpdate either winds
 * the current part or, once the turntable is high enough, has TakeNextPart set it down and mount
 * the next one. Mounting points the gun at the new part's own spline, so it must come before the
 * next shot.
 */
#include "CharacterCooker.h"
#include "StringCreator.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Debug.h"
#include "platform/spline/SplineComputer.h"

void CharacterCooker::FixedUpdate() {
    if (finished) return;
    if (!currentPart) TakeNextPart();
    // Checked again because TakeNextPart may just have run out of parts.
    if (finished || !partRoot || !stringGun) return;
    if (partRoot->transform().position().y < kCookHeight) {
        stringGun->ShotWithPoints();
    } else {
        TakeNextPart();
    }
}

void CharacterCooker::TakeNextPart() {
    if (currentPart) SetDown(*currentPart);
    if (currentPartIndex >= static_cast<int>(partsToCook.size())) {
        currentPart = nullptr;
        finished = true;
        Debug::Log("Finished Cooking");
        return;
    }
    currentPart = partsToCook[static_cast<size_t>(currentPartIndex)];
    if (currentPart) Mount(*currentPart);
    // Back to height 0, or the height test would still hold and the next step would drop this part
    // unwound.
    if (partRoot) partRoot->transform().SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    ++currentPartIndex;
}

// The finished part keeps its helix: its path is in its own space.
void CharacterCooker::SetDown(GameObject& part) {
    part.transform().SetParent(nullptr);
    // The index already points past the current part: the third part is set down with
    // currentPartIndex 3 and takes reference 2.
    const size_t reference = static_cast<size_t>(currentPartIndex - 1);
    if (reference < partsReference.size() && partsReference[reference]) {
        const Transform& pose = partsReference[reference]->transform();
        part.transform().SetPositionAndRotation(pose.position(), pose.rotation());
    }
    part.transform().SetParent(cookedRoot ? &cookedRoot->transform() : nullptr);
}

void CharacterCooker::Mount(GameObject& part) {
    if (partRoot) part.transform().SetParent(&partRoot->transform());
    auto* collider = part.AddComponent<MeshCollider>();
    if (auto* filter = part.GetComponent<MeshFilter>()) collider->sharedMesh = filter->sharedMesh;
    part.transform().SetEulerAngles(Vector3::zero());
    const auto* renderer = part.GetComponent<Renderer>();
    // Measured after the rotation is cleared, so the extent is that of the mounted pose. A half
    // height of 0.4 puts the centre at -0.4 and the top at the turntable's height.
    const float halfHeight = renderer != nullptr ? renderer->bounds().extents.y : 0.0f;
    part.transform().SetLocalPosition(Vector3(0.0f, -halfHeight, 0.0f));

    auto* path = part.AddComponent<SplineComputer>();
    path->space = SplineComputer::Space::Local;
    if (stringGun) {
        stringGun->stringMesh = path;
        stringGun->meshTransform = partRoot;
    }
}

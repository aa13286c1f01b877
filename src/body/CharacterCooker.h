#pragma once
#include "platform/scene/Behaviour.h"
#include <vector>

class StringCreator;

// Winds yarn round a figure's body-part meshes, one part after another. Each physics step it has the
// string gun wind the current part, which rides the turntable `partRoot`, until the turntable has risen
// 1.5 units; then it sets the part down at its reference pose under `cookedRoot` and takes the next.
// Each part gets a local-space spline path of its own, so its helix stays on it when it is moved.
//
// A part mesh is centred on its origin and hangs with its top at the turntable's height, so a gun at
// the turntable's starting height winds it from the top down while the turntable rises by its height.
class CharacterCooker final : public Behaviour {
public:
    static constexpr float kCookHeight = 1.5f;  // world height of the turntable at which a part is done

    std::vector<Ref<GameObject>> partsReference;  // the pose of each finished part, by index
    std::vector<Ref<GameObject>> partsToCook;     // the part meshes (MeshFilter and renderer), in order
    Ref<GameObject> partRoot;                     // the turntable that carries the part being cooked
    Ref<GameObject> cookedRoot;                   // the parent of the finished parts
    Ref<StringCreator> stringGun;
    Ref<GameObject> currentPart;                  // the part being cooked
    int currentPartIndex = 0;                     // the index of the next part to take
    bool finished = false;

protected:
    void FixedUpdate() override;

private:
    void TakeNextPart();
    void SetDown(GameObject& part);
    void Mount(GameObject& part);
};

#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include <string>
#include <vector>

class Camera;
class TextLabel;

// Texts that stand in the world, drawn on the screen where a world point shows: the reward of each bonus
// box at the finish ("+{0} <sprite=0>"). The labels come from a pool on this object's canvas; each frame
// (late, after everything has moved) every label is put where its object shows through the camera, and
// hidden while the object is inactive, behind the camera or further than `maxDistance`. One per scene;
// a newcomer replaces the previous one in `agent`.
class WorldLabels final : public Behaviour {
public:
    static inline WorldLabels* agent = nullptr;

    std::vector<TextLabel*> pool;  // scene setting: inactive labels; a label is taken for good
    Camera* camera = nullptr;      // the camera seen on top when unset
    float maxDistance = 90.0f;     // world units from the camera: further labels would be specks

    // Shows `text` at `offset` (world units) above `target` for as long as the target lives. Without a
    // free label nothing shows.
    void Follow(GameObject& target, const Vector3& offset, const std::string& text);
    int following() const { return static_cast<int>(_entries.size()); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    struct Entry {
        Ref<GameObject> target;
        Vector3 offset;
        TextLabel* label = nullptr;
    };
    std::vector<Entry> _entries;
};

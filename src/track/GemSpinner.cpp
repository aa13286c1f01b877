/*
 * Turns a shared list of gems from a single frame update; an entry whose object has gone stays in
 * the list and is passed over.
 */
#include "GemSpinner.h"
#include "platform/time/Time.h"

void GemSpinner::Awake() {
    if (agent != nullptr && agent != this) Object::Destroy(agent);
    agent = this;
}

void GemSpinner::OnDestroy() {
    // The test keeps a replaced instance, destroyed after the newcomer took over, from clearing
    // the newcomer's agent.
    if (agent == this) agent = nullptr;
}

void GemSpinner::AddGem(Transform* gem) {
    if (gem == nullptr) return;
    gems.emplace_back(&gem->gameObject());
}

void GemSpinner::Update() { _Update(); }

void GemSpinner::_Update() {
    const float degrees = kDegreesPerSecond * Time::deltaTime();
    for (const Ref<GameObject>& gem : gems) {
        if (GameObject* go = gem.get()) go->transform().Rotate(Vector3::up(), degrees, Space::Self);
    }
}

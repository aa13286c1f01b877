#pragma once
#include "platform/scene/Behaviour.h"
#include <functional>
#include <vector>

// An event whose listeners the scene (a level's data) sets: each is one operation of another object.
struct SceneEvent {
    std::vector<std::function<void()>> listeners;

    void AddListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
    void Invoke() const {
        for (const auto& listener : listeners) {
            if (listener) listener();
        }
    }
};

// A trigger volume that fires its event when a collider tagged "Player" (the runner's own object)
// enters it. Every entry fires: the volume does not count.
class TriggerEvent final : public Behaviour {
public:
    SceneEvent myEvent;

protected:
    void OnTriggerEnter(Collider* other) override;
};

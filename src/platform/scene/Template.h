#pragma once
#include "GameObject.h"
#include "World.h"
#include <functional>

// A template ("created as a whole"): a factory that builds a fresh hierarchy under `parent`. Nothing is
// copied; every instance is built anew.
using Template = std::function<GameObject*(Transform* parent)>;

// Builds the template and wakes it as one piece: every object's fields are set before any Awake runs.
inline GameObject* Instantiate(const Template& t, Transform* parent = nullptr) {
    if (!t) return nullptr;
    World& w = World::Get();
    w.BeginBuild();
    GameObject* root = t(parent);
    w.EndBuild();
    return root;
}

/*
 * Ties a handle slot to each object's lifetime, and passes destroy requests to the subclass or,
 * when they are delayed, to the world.
 */
#include "Object.h"
#include "World.h"

Object::Object() { _handle.slot = HandleRegistry::Acquire(_handle.generation); }

Object::~Object() { HandleRegistry::Release(_handle.slot); }

void Object::Destroy(Object* obj) {
    if (obj == nullptr || obj->_destroyRequested) return;
    obj->RequestDestroy();
}

void Object::Destroy(Object* obj, float seconds) {
    if (obj == nullptr) return;
    if (seconds <= 0.0f) {
        Destroy(obj);
        return;
    }
    World::Get().DestroyLater(obj, seconds);
}

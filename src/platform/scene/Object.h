#pragma once
#include "Handle.h"
#include <string>

// Base of every engine object that game code can hold and destroy: game objects and components.
// Destroy is deferred to the end of the frame; until then the object still works and its handles test
// true, afterwards they test false (see Ref).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle handle() const { return _handle; }
    bool destroyRequested() const { return _destroyRequested; }

    // Deferred destroy: the object is removed at the end of the current frame. Destroying a game object
    // destroys its children and components with it. Safe on nullptr and on objects already marked.
    static void Destroy(Object* obj);
    // Destroy after `seconds` of scaled time (a delayed destroy, as pooled effects use).
    static void Destroy(Object* obj, float seconds);

protected:
    friend class World;
    virtual void RequestDestroy() = 0;
    bool _destroyRequested = false;

private:
    ObjectHandle _handle;
};

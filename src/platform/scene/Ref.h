#pragma once
#include "Handle.h"
#include <type_traits>

// A reference to an engine object that knows when the object is gone: it tests false from the end of
// the frame in which the object was destroyed. Game code keeps Ref<T> where the object may die first.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* obj) : _ptr(obj) {  // NOLINT: a raw pointer from a lookup becomes a reference
        if (obj != nullptr) _handle = obj->handle();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _ptr(other.get()), _handle(other.handle()) {}  // NOLINT

    T* get() const { return _handle.alive() ? _ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return _handle.alive(); }
    ObjectHandle handle() const { return _handle; }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* _ptr = nullptr;
    ObjectHandle _handle;
};

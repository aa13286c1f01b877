#pragma once
#include "platform/math/Vector3.h"

// What a launched object does with a launch velocity. The runners find it on their own object; an
// object without one is not launched by pads at all.
class IPropelBehavior {
public:
    virtual ~IPropelBehavior() = default;
    virtual void React(const Vector3& velocity) = 0;
};

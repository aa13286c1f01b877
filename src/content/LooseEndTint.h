#pragma once
#include "platform/scene/Behaviour.h"
#include <memory>

class Material;
class StringPart;

// Colours a part's loose yarn end (the runner's head has one) with that part's yarn where it now ends,
// so the end keeps the body's colours as pickups move them up the body and as the part unwinds. The
// material is the end's own; the part's yarn is not touched.
class LooseEndTint final : public Behaviour {
public:
    Ref<StringPart> part;
    std::shared_ptr<Material> material;

protected:
    void LateUpdate() override;  // after the frame's colour changes; one colour read, nothing allocated
};

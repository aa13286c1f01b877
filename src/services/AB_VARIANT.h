#pragma once
#include "platform/scene/Behaviour.h"

// Marker for objects that belong to one A/B variant of a scene.
class AB_VARIANT final : public Behaviour {};

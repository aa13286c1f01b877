#pragma once
#include "platform/scene/Behaviour.h"

// Marks an object of a body as a place that hazards damage; it has no behaviour of its own.
class PartDamageListner final : public Behaviour {};

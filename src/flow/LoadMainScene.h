#pragma once
#include "platform/scene/Behaviour.h"

// Marker that a scene may carry; it has no behaviour.
class LoadMainScene final : public Behaviour {};

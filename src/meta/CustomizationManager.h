#pragma once
#include "platform/scene/Behaviour.h"

// Dresses the runner in the selected skin, hat and glasses.
class CustomizationManager final : public Behaviour {};

#pragma once
#include "platform/scene/Behaviour.h"

// Marks a gem. It has no behaviour: what makes a gem collectable is its trigger collider tagged "Gem",
// which the runner and the magnet react to.
class Gem final : public Behaviour {};

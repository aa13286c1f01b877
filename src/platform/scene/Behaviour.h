#pragma once
// The base of the game's components, with the object and transform API at hand.
#include "Component.h"
#include "GameObject.h"
#include "Ref.h"
#include "Transform.h"

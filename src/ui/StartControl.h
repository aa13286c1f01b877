#pragma once
#include "platform/scene/Behaviour.h"

class StringCharacter;
class StringCharacterAI;

// The main menu's start control: the first touch on the main menu starts the run, as a tap on the
// menu's "tap to play" area does; a touch that lands on one of the menu's buttons, or that a button of
// another panel took in the same frame, is the button's. No start before the level manager has placed
// the runners.
class StartControl final : public Behaviour {
public:
    Ref<StringCharacter> character;        // scene setting
    Ref<StringCharacterAI> opponent;       // scene setting: starts with the runner (only a race wakes it)

protected:
    void Update() override;
};

#pragma once
#include "platform/scene/Behaviour.h"

class TextLabel;

// The settings panel's PATTERNS switch: with it on, each yarn colour also carries its own pattern (blue
// stripes, red dots, green checks) on the yarn, the gates and the ropes, for players who tell the
// colours apart poorly. Saved under "COLOR_CUES" (1 on, 0 off; off by default).
class ColorCueSetting final : public Behaviour {
public:
    Ref<TextLabel> valueText;  // "PATTERNS ON" / "PATTERNS OFF"

    // Reads the saved switch into the renderer's setting; the scene calls it when it is built.
    static void Load();
    void Toggle();

protected:
    void Start() override { Show(); }

private:
    void Show() const;
};

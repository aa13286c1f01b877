#pragma once
#include "RectTransform.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// A bar that shows a value between minValue and maxValue by stretching its fill rectangle from the left:
// the fill's anchors run from 0 to the normalised value across its parent (usually the slider's own
// rectangle, or a fill area inside it), so the fill's Image draws the bar. The slider takes no pointer.
class Slider final : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;     // values snap to whole numbers
    Ref<RectTransform> fillRect;   // none: the value is kept but nothing on screen changes

    float value() const { return _value; }
    // Clamps to [minValue, maxValue] (and snaps with wholeNumbers), then moves the fill. Cheap enough for
    // every frame: the runner sets the level bar each frame.
    void SetValue(float value);
    // 0 at minValue, 1 at maxValue; 0 when the range is empty.
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // Puts the fill where the value says (SetValue does it; call after changing fillRect or the range).
    void UpdateVisuals();

protected:
    void Awake() override { UpdateVisuals(); }

private:
    float Constrain(float value) const;
    float _value = 0.0f;
};

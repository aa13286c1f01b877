/*
 * Keeps the slider's value inside its range and turns it into the fill's right anchor; both
 * setters end in UpdateVisuals.
 */
#include "Slider.h"
#include "platform/math/Mathf.h"
#include <cmath>

float Slider::Constrain(float v) const {
    // Ordering the bounds first lets a range with minValue above maxValue clamp properly.
    const float lo = std::fmin(minValue, maxValue);
    const float hi = std::fmax(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    _value = Constrain(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const { return Mathf::InverseLerp(minValue, maxValue, _value); }

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t))); }

void Slider::UpdateVisuals() {
    // The range and wholeNumbers are public and may have changed since the value was set, so it is
    // constrained again.
    _value = Constrain(_value);
    RectTransform* fill = fillRect.get();
    if (fill == nullptr) return;
    fill->anchorMin.x = 0.0f;
    fill->anchorMax.x = normalizedValue();
}

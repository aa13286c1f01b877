/*
 * Samples a colour ramp held as two separate tracks, one for colour and one for alpha. SetKeys
 * copies and sorts both; Evaluate depends on that order to find the neighbouring keys around a
 * time, then joins the two results.
 */
#include "Gradient.h"
#include "Mathf.h"
#include <algorithm>

void Gradient::SetKeys(const GradientColorKey* colors, int colorCount, const GradientAlphaKey* alphas, int alphaCount) {
    // The cut comes before the sort, so the first eight keys as passed are kept, not the eight
    // earliest. A negative count gives an empty track.
    _colorCount = std::clamp(colorCount, 0, kMaxKeys);
    _alphaCount = std::clamp(alphaCount, 0, kMaxKeys);
    for (int i = 0; i < _colorCount; ++i) _colors[static_cast<size_t>(i)] = colors[i];
    for (int i = 0; i < _alphaCount; ++i) _alphas[static_cast<size_t>(i)] = alphas[i];
    // At most eight keys: an insertion sort keeps equal times in order and, unlike stable_sort, needs no
    // scratch buffer, so recolouring the body on a pickup allocates nothing.
    auto sortByTime = [](auto* keys, int count) {
        for (int i = 1; i < count; ++i) {
            auto key = keys[i];
            int j = i - 1;
            while (j >= 0 && keys[j].time > key.time) {
                keys[j + 1] = keys[j];
                --j;
            }
            keys[j + 1] = key;
        }
    };
    sortByTime(_colors.data(), _colorCount);
    sortByTime(_alphas.data(), _alphaCount);
}

Color Gradient::Evaluate(float time) const {
    const float t = Mathf::Clamp01(time);
    // White stands when there are no colour keys. With a single key the loop below has no pair to
    // visit, so that key's colour holds at every time.
    Color c = Color::white();
    if (_colorCount > 0) {
        c = _colors[0].color;
        if (t >= _colors[static_cast<size_t>(_colorCount - 1)].time) {
            c = _colors[static_cast<size_t>(_colorCount - 1)].color;
        } else {
            for (int i = 1; i < _colorCount; ++i) {
                const auto& a = _colors[static_cast<size_t>(i - 1)];
                const auto& b = _colors[static_cast<size_t>(i)];
                if (t <= b.time) {
                    // Only a time at or before the first key takes a.color. Otherwise the pair is
                    // blended: keys at 0.2 and 0.6 with t = 0.3 give a quarter of the way.
                    c = t <= a.time ? a.color : Color::LerpUnclamped(a.color, b.color, Mathf::InverseLerp(a.time, b.time, t));
                    break;
                }
            }
        }
    }
    float alpha = 1.0f;
    if (_alphaCount > 0) {
        alpha = _alphas[0].alpha;
        if (t >= _alphas[static_cast<size_t>(_alphaCount - 1)].time) {
            alpha = _alphas[static_cast<size_t>(_alphaCount - 1)].alpha;
        } else {
            for (int i = 1; i < _alphaCount; ++i) {
                const auto& a = _alphas[static_cast<size_t>(i - 1)];
                const auto& b = _alphas[static_cast<size_t>(i)];
                if (t <= b.time) {
                    alpha = t <= a.time ? a.alpha : Mathf::LerpUnclamped(a.alpha, b.alpha, Mathf::InverseLerp(a.time, b.time, t));
                    break;
                }
            }
        }
    }
    // The alpha track replaces any alpha carried by the colour keys.
    c.a = alpha;
    return c;
}

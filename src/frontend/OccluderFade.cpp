/*
 * Decides how see-through a marked piece is drawn, from whether it comes near the line between the
 * eye and the focus. BeginView must run first for each view, as it sets the line and the frame
 * number that Alpha uses. Alpha tests the piece with SegmentNearBox and moves its remembered
 * opacity one step towards the target. Without a focus, Alpha returns 1 at once.
 */
#include "OccluderFade.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include <glm/matrix.hpp>
#include <algorithm>
#include <cmath>

void OccluderFade::BeginView(const Vector3& eye, int64_t frame) {
    _frame = frame;
    const Transform* focus = RenderSettings::occlusionFocus.get();
    _active = focus != nullptr;
    if (!_active) return;
    if (_entries.capacity() < kMaxFaded) _entries.reserve(kMaxFaded);
    _eye = eye;
    _focus = focus->position() + Vector3::up() * (RenderSettings::occlusionFocusHeight * std::abs(focus->lossyScale().y));
    // Forget the pieces that are back to full opacity and were not looked at last frame.
    std::erase_if(_entries, [&](const Entry& e) { return e.alpha >= 1.0f && e.frame < frame - 1; });
}

float OccluderFade::Alpha(const Renderer& renderer, const Bounds& localBounds, const glm::mat4& model) {
    if (!_active) return 1.0f;
    const bool inTheWay = SegmentNearBox(_eye, _focus, localBounds, model, RenderSettings::occlusionRadius);
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.renderer == &renderer; });
    if (it == _entries.end()) {
        if (!inTheWay) return 1.0f;
        // With the list full there is no entry to ease, so the piece jumps straight to the faded
        // opacity.
        if (_entries.size() >= kMaxFaded) return RenderSettings::occludedAlpha;
        // Frame -1 differs from the current frame, so the first step is taken in this same call.
        _entries.push_back({&renderer, 1.0f, -1});
        it = _entries.end() - 1;
    }
    // Only the first query in a frame moves the opacity; a second camera gets the stored value,
    // whatever its own test says.
    if (it->frame != _frame) {
        it->frame = _frame;
        const float target = inTheWay ? RenderSettings::occludedAlpha : 1.0f;
        // At 60 frames a second a step is about 0.17. The cap of 0.1 s limits a step to 1, the
        // whole opacity range.
        const float step = kEaseRate * std::min(Time::unscaledDeltaTime(), 0.1f);
        it->alpha = it->alpha < target ? std::min(target, it->alpha + step) : std::max(target, it->alpha - step);
    }
    return it->alpha;
}

bool OccluderFade::SegmentNearBox(const Vector3& from, const Vector3& to, const Bounds& localBounds, const glm::mat4& model,
                                  float margin) {
    // In the box's own space the test is a slab test against the box grown by the margin, the margin
    // measured in world units along each of the box's axes.
    const glm::mat4 inverse = glm::inverse(model);
    const glm::vec3 a = glm::vec3(inverse * glm::vec4(from.x, from.y, from.z, 1.0f));
    const glm::vec3 b = glm::vec3(inverse * glm::vec4(to.x, to.y, to.z, 1.0f));
    const Vector3 lo = localBounds.min(), hi = localBounds.max();
    // Starting from 0 to 1 keeps the test to the segment itself, so a box behind the eye or past
    // the focus does not count.
    float t0 = 0.0f, t1 = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float scale = glm::length(glm::vec3(model[axis]));
        // A world margin of 0.5 on an axis scaled by 2 is 0.25 in local units.
        const float grow = scale > 1e-6f ? margin / scale : 0.0f;
        const float mn = lo[axis] - grow, mx = hi[axis] + grow;
        const float d = b[axis] - a[axis];
        // Parallel to this pair of faces there is no crossing to divide for: the segment is
        // between them all the way or not at all.
        if (std::abs(d) < 1e-9f) {
            if (a[axis] < mn || a[axis] > mx) return false;
            continue;
        }
        float ta = (mn - a[axis]) / d, tb = (mx - a[axis]) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        // Inside x for 0.2 to 0.5 and inside y for 0.6 to 0.9 leaves 0.6 > 0.5: never inside both,
        // so a miss.
        if (t0 > t1) return false;
    }
    return true;
}

#pragma once
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include <glm/mat4x4.hpp>
#include <cstddef>
#include <cstdint>
#include <vector>

class Renderer;

// Keeps the runner in sight: a piece marked "_FadeWhenOccluding" (a gate's beam, a raised hammer) that
// stands between the camera and the runner (RenderSettings::occlusionFocus) is drawn see-through. The
// opacity eases down and back up over about a tenth of a second rather than popping. What is faded is
// remembered per renderer only while it is not fully opaque; the list keeps its capacity, so steady
// frames allocate nothing.
class OccluderFade {
public:
    // Starts a view: the line of sight from `eye` to the focus, if there is one. `frame` counts frames, so
    // a piece seen by two cameras in one frame eases once.
    void BeginView(const Vector3& eye, int64_t frame);
    bool active() const { return _active; }
    // The opacity to draw a marked piece with, given its mesh's local bounds and its local-to-world matrix.
    float Alpha(const Renderer& renderer, const Bounds& localBounds, const glm::mat4& model);

    // Whether the segment from `from` to `to` passes within `margin` world units of the box `localBounds`
    // placed by `model` (a box of any turn and scale).
    static bool SegmentNearBox(const Vector3& from, const Vector3& to, const Bounds& localBounds, const glm::mat4& model,
                               float margin);

    static constexpr float kEaseRate = 10.0f;  // opacity change per second
    static constexpr size_t kMaxFaded = 64;    // pieces easing at once; more are simply shown faded

private:
    struct Entry {
        const Renderer* renderer = nullptr;
        float alpha = 1.0f;
        int64_t frame = -1;
    };
    std::vector<Entry> _entries;
    Vector3 _eye, _focus;
    bool _active = false;
    int64_t _frame = 0;
};

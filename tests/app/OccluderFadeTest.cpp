// Which pieces count as standing between the camera and the runner: the line of sight against a box of
// any turn and scale, with the clear margin round it measured in world units.
#include "frontend/OccluderFade.h"
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace {
glm::mat4 Place(const glm::vec3& at, float yawDegrees, const glm::vec3& scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::scale(m, scale);
}
}  // namespace

TEST(OccluderFade, ALineOfSightMeetsTheBoxesInItsWay) {
    const Bounds unit(Vector3::zero(), Vector3::one());  // a unit cube about the origin
    const Vector3 eye{0.0f, 7.0f, -10.0f}, runner{0.0f, 1.0f, 0.0f};
    struct Case {
        const char* what;
        glm::mat4 model;
        float margin;
        bool inTheWay;
    } cases[] = {
        {"a gate beam 4 units behind the runner, across the road at the sight line's height",
         Place({0.0f, 3.4f, -4.0f}, 0.0f, {7.0f, 0.3f, 0.3f}), 0.0f, true},
        {"the same beam higher up, over the line of sight", Place({0.0f, 6.0f, -4.0f}, 0.0f, {7.0f, 0.3f, 0.3f}), 0.0f, false},
        {"... but within a margin of 1.2", Place({0.0f, 5.0f, -4.0f}, 0.0f, {7.0f, 0.3f, 0.3f}), 1.2f, true},
        {"a post beside the road", Place({3.0f, 2.0f, -4.0f}, 0.0f, {0.3f, 4.0f, 0.3f}), 0.7f, false},
        {"a hammer's arm turned 45 degrees, reaching across the sight line", Place({1.5f, 4.6f, -7.5f}, 45.0f, {5.0f, 0.3f, 0.3f}),
         0.2f, true},
        {"a box beyond the runner", Place({0.0f, 0.5f, 3.0f}, 0.0f, {2.0f, 2.0f, 2.0f}), 0.7f, false},
        {"a box behind the camera", Place({0.0f, 8.0f, -13.0f}, 0.0f, {2.0f, 2.0f, 2.0f}), 0.5f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OccluderFade::SegmentNearBox(eye, runner, unit, c.model, c.margin), c.inTheWay) << c.what;
    }
}

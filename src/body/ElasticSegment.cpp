#include "ElasticSegment.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"
#include <glm/glm.hpp>

void ElasticSegment::Initialization(int segmentIndex) {
    index = segmentIndex;
    earlierPosition = transform().position();
    defaultRotation = transform().localRotation();
}

void ElasticSegment::Movement(const Vector3& /*rootEuler*/, float elasticity, float slackness,
                              bool bendFirstChildOnly, bool inverted) {
    if (bendFirstChildOnly && index > 1) return;
    Transform& t = transform();
    const Vector3 now = t.position();
    // The earlier position less the current one, both in the segment's own frame: one inverse of its
    // matrix, applied to the difference (the frame's translation cancels out).
    const glm::vec3 delta = static_cast<const glm::vec3&>(earlierPosition) - static_cast<const glm::vec3&>(now);
    const Vector3 moved(glm::vec3(t.worldToLocalMatrix() * glm::vec4(delta, 0.0f)));
    const float e = inverted ? -elasticity : elasticity;
    const Quaternion bent = t.localRotation() * Quaternion::Euler(moved.z * e, 0.0f, -moved.x * e);
    const float blend = Mathf::Clamp01((1.0f - slackness) * Time::deltaTime() * static_cast<float>(index) * 0.1f * 40.0f);
    t.SetLocalRotation(Quaternion::Slerp(bent, defaultRotation, blend));
    earlierPosition = now;
}

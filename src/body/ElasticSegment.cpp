#include "ElasticSegment.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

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
    const Vector3 moved = t.InverseTransformPoint(earlierPosition) - t.InverseTransformPoint(now);
    const float e = inverted ? -elasticity : elasticity;
    const Quaternion turn = Quaternion::Euler(moved.z * e, 0.0f, -moved.x * e);
    t.SetLocalRotation(t.localRotation() * turn);
    const float blend = Mathf::Clamp01((1.0f - slackness) * Time::deltaTime() * static_cast<float>(index) * 0.1f * 40.0f);
    t.SetLocalRotation(Quaternion::Slerp(t.localRotation(), defaultRotation, blend));
    earlierPosition = now;
}

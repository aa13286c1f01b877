#include "ElasticEffect.h"
#include "ElasticSegment.h"

void ElasticEffect::Awake() {
    int next = 0;
    AddSegments(transform(), next);
}

// Depth first, the parent before its children; the effect's own object takes number 0 and no segment.
void ElasticEffect::AddSegments(Transform& t, int& next) {
    const int i = next++;
    if (i > 0 && t.gameObject().GetComponent<ElasticSegment>() == nullptr) {
        auto* segment = t.gameObject().AddComponent<ElasticSegment>();
        segment->Initialization(i);
        elasticSegments.emplace_back(segment);
    }
    for (Transform* child : t.children()) AddSegments(*child, next);
}

void ElasticEffect::LateUpdate() {
    const Vector3 rootEuler = transform().eulerAngles();
    for (const Ref<ElasticSegment>& segment : elasticSegments) {
        if (segment) segment->Movement(rootEuler, elasticity, slackness, bendFirstChildOnly, inverted);
    }
}

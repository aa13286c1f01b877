#pragma once
#include "platform/scene/Behaviour.h"
#include <vector>

class ElasticSegment;

// Makes the chain of transforms below its object bend springily as the chain moves (a tassel, a loose
// yarn end) and settle back to rest. When created it gives every transform below it an ElasticSegment,
// numbered depth first from 1 (its own object is 0 and does not bend); after each frame's updates it
// moves each segment in that order. Per frame it allocates nothing.
class ElasticEffect final : public Behaviour {
public:
    float elasticity = 1.0f;          // degrees of tip per local unit a segment moved in a frame
    float slackness = 0.0f;           // 0 springs back quickly, 1 never comes back
    bool bendFirstChildOnly = false;  // only the segments with index 1 bend
    bool inverted = false;            // tip with the movement instead of against it
    std::vector<Ref<ElasticSegment>> elasticSegments;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void AddSegments(Transform& t, int& next);
};

#pragma once
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include <vector>

enum class LightType { Directional, Point, Spot };

// A light as data. A directional light shines along its object's forward axis.
class Light final : public Component {
public:
    Light();
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;      // world units, point and spot lights
    float spotAngle = 30.0f;  // degrees, full cone
    bool shadows = true;

    // Every light alive, in creation order (for the window front end).
    static const std::vector<Light*>& all();
};

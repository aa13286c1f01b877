#pragma once
#include "flow/Colors.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include <memory>
#include <string_view>
#include <vector>

class Material;
class NumberLabel;

// A numbered wall across the road that the runner pushes away. Each frame of pushing (DecressAmount)
// counts its number down, scores a point for every whole number it passes and slides it forward, up to
// kSlide units once it reaches 0; then it is gone. A wall of startAmount n takes n² / 1500 s of pushing.
// It is pushable on the push wall layer; a wall of 0 shows 99 and lies on layer 0, where nothing pushes.
class PushWall final : public Behaviour {
public:
    static constexpr int kPushLayer = 17;
    static constexpr float kSlide = 2.2f;  // units the wall slides forward while it is pushed
    static constexpr std::string_view BaseColor = "_BaseColor";  // the colour property of _materials

    int startAmount = 30;                  // scene: the number to push away
    Ref<NumberLabel> myText;               // scene
    Vector3 startPosition;                 // world position, taken when the wall first becomes active
    std::vector<std::shared_ptr<Material>> _materials;  // scene: by Colors
    Colors myColor = Colors::Blue;
    int lastKnowINT = 0;
    float pushAmount = 0.0f;

    void UpdateValue(int value);
    void UpdateColor(Colors color);
    // One frame of pushing, by the frame's scaled time.
    void DecressAmount();

protected:
    void Start() override;
};

#pragma once
#include "platform/math/Gradient.h"
#include "platform/scene/Behaviour.h"
#include <vector>

// The run-finish content of the level manager's finish prop: items scattered along the finish line that
// appear when the runner crosses the run finish. The first seven are coloured along `myGradient` and
// hidden when the prop first becomes active; ActivateContent shows every item.
class FinishLineRun final : public Behaviour {
public:
    static constexpr int kColouredItems = 7;   // items coloured and hidden at start
    static constexpr float kScatter = 3.3f;     // items' local z is drawn from [−3.3, 3.3]

    // Scene settings. Each item's first child is its coloured surface.
    std::vector<Ref<GameObject>> content;  // at least seven items
    Gradient myGradient;

    // Shows every item (the runner has crossed the run finish).
    void ActivateContent();

protected:
    void Start() override;  // scatters the items along z, colours and hides the first seven
};

#pragma once
#include "platform/scene/Behaviour.h"
#include <string>

// On a button that offers a rewarded video: each time the button becomes active it stays active only if
// its placement has an ad ready. The two upgrade placements look once more 2 s later (real time), as
// their ads are often still loading when the upgrade screen opens.
class ButtonAdsReady final : public Behaviour {
public:
    std::string AdsPlace;  // scene setting: the placement name
    static constexpr float kRecheckSeconds = 2.0f;

protected:
    void OnEnable() override;

private:
    void CheckAvailability(bool mayRecheck);
    bool _checking = false;  // the check itself re-activates the button; that OnEnable is not a new check
};

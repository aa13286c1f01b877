#pragma once
#include "platform/scene/Behaviour.h"
#include <string>

// Opens and closes the native ads inside the game's screens, turns the publisher's test mode on, and
// handles the back key. Its object survives scene loads.
class OriginAdsRect final : public Behaviour {
public:
    static inline OriginAdsRect* Instance = nullptr;
    static inline bool isLoadMsgOpened = false;
    static inline bool isPushItemOpen = false;
    static constexpr float screenRate169 = 1.7777778f;  // 16:9 as height over width
    static constexpr float screenRate34 = 1.3333334f;

    std::string testProjectId = "skein-test";  // edition setting: the project id that means test mode

    // Opens the square "load_msg" ad below a result or offer screen; `rate` is its share of the width.
    void ShowAds_Portrait(const std::string& placement, float rate);
    void HideAds(const std::string& placement);
    // Shows or hides the "mini_video" push item in its rectangle (pixels, top-left origin).
    void PushVisible(bool visible);
    float pushItemX = 20.0f, pushItemY = 20.0f, pushItemWidth = 160.0f, pushItemHeight = 160.0f;  // scene setting
    void TjAdReadyPos(const std::string& place);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

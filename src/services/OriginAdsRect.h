#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/sdk/IServiceSdk.h"
#include <string>

class QuitScreen;
class RectTransform;

// Opens and closes the native ads inside the game's screens, turns the publisher's test mode on, reports
// that the loading screen is up, and handles the device's back key. Its object survives scene loads.
class OriginAdsRect final : public Behaviour {
public:
    static inline OriginAdsRect* Instance = nullptr;
    static inline bool isLoadMsgOpened = false;
    static inline bool isPushItemOpen = false;
    static constexpr float screenRate169 = 1.7777778f;  // 16:9 as height over width
    static constexpr float screenRate34 = 1.3333334f;

    // Scene settings.
    RectTransform* realTrans = nullptr;  // the native ad's place in 4:3 layouts
    RectTransform* pushItem = nullptr;   // the "mini_video" push item's place
    QuitScreen* quitScreen = nullptr;    // the exit dialog
    GameObject* GM_Button = nullptr;     // opens the developer panel; shown in test mode only
    std::string testProjectId = "skein-test";  // edition setting: the project id that means test mode

    // Opens the square "load_msg" ad below a result or offer screen; `rate` is its share of the width.
    void ShowAds_Portrait(const std::string& placement, float rate);
    // Opens "load_msg" in realTrans.
    void ShowAds4_3(const std::string& placement);
    void HideAds(const std::string& placement);
    // Shows or hides the "mini_video" push item in pushItem.
    void PushVisible(bool visible);
    void TjAdReadyPos(const std::string& place);

    // A UI rectangle as the service SDK places native ads: pixels from the top-left corner.
    static NativeAdRect PixelsOf(const RectTransform& rect);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;  // the back key
    void OnDestroy() override;
};

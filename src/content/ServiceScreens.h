#pragma once
#include "UiLayout.h"
#include <functional>
#include <span>
#include <string>

class OriginAdsRect;
class RewardedVideoManager;
class StringCharacter;
class UIManager;

// The publisher edition's panels, built from their layouts under assets/ui, and the rewarded-video
// offers of the game's screens.
struct ServiceScreens {
    using Layouts = std::function<const UiLayout*(const std::string& name)>;

    // First scene: the exit dialog, the developer button and panel and the native-ad rectangles, under the
    // native-ad frame's object so that they survive scene loads with it.
    static void BuildFirst(OriginAdsRect& frame, const Layouts& layouts);
    // Main scene, always: the rewarded videos, the sound, the daily reminder, the saved switches applied.
    // The rewarded-video manager, for the scene to give it the receivers of its rewards.
    static RewardedVideoManager* BuildMainServices(StringCharacter* runner);
    // Main scene's screens: settings and tips panels; the rewarded offers of the menu, win, lose and
    // offer screens (in ScreenType order), each live only while its placement has an ad.
    static void BuildMainPanels(UIManager& ui, Transform& canvas, std::span<UiScreen> screens, const Layouts& layouts);
};

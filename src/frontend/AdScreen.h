#pragma once
#include "platform/scene/Behaviour.h"
#include <string>

class GameObject;
class Image;
class LocalServiceSdk;
class TextLabel;

// The desktop stand-in for a full-screen ad (a rewarded video or an interstitial) of the local service
// SDK: a screen of its own over everything, plainly not a real ad, showing the placement's name, a
// countdown of the placement's seconds and a progress bar. The game stands still beneath it: the first
// frame it is up it remembers the time scale and sets it to 0, and the last ad screen to close puts the
// remembered scale back if the game has not changed it meanwhile. The pause waits for that first frame
// so that a caller that pauses the game itself right after asking for the ad (the exit dialog) remembers
// the running scale, not the ad's pause.
//
// How it ends follows the placement's configured result (services.json): watched (0) shows a close
// control when the countdown ends, and pressing it (or the back key) reports the ad watched; closed early (1) closes by
// itself halfway through and reports it not watched. A placement that fails to load (2) or is not
// ready opens no ad screen at all. When the SDK ends the ad on its own (the game closed it, or nobody
// pressed close in time) the screen just goes. It runs on unscaled time and survives scene loads.
class AdScreen final : public Behaviour {
public:
    static constexpr int kSortingOrder = 90;  // above every game canvas, the exit dialog included

    // Every full-screen ad that `sdk` shows from now on opens an ad screen (the window does this;
    // headless runs leave ads to the SDK's headless timing).
    static void Attach(LocalServiceSdk& sdk);
    static void Detach(LocalServiceSdk& sdk);
    // Builds the ad screen for `placement` on `sdk`, as Attach's handler does.
    static AdScreen* Open(LocalServiceSdk& sdk, const std::string& placement);
    static int OpenCount() { return _openCount; }

    std::string placement;
    float seconds = 3.0f;      // the countdown, real seconds
    bool closesEarly = false;  // the configured viewer leaves halfway
    float elapsed = 0.0f;

    TextLabel* countdown = nullptr;  // whole seconds left
    GameObject* closeButton = nullptr;
    Image* progress = nullptr;       // fills as the ad plays

    // The close control: reports the ad watched once the countdown has ended; before that it is hidden.
    void Close();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void End(bool report, bool watched);
    void Pause();

    LocalServiceSdk* _sdk = nullptr;
    bool _paused = false;
    bool _ended = false;
    bool _counted = false;  // in _openCount
    static inline int _openCount = 0;
    static inline int _pausedCount = 0;
    static inline float _scaleBefore = 1.0f;
};

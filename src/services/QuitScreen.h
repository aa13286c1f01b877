#pragma once
#include "platform/scene/Behaviour.h"

class Button;

// The exit dialog opened by the back key. While it is open the game's time stands still (time scale
// 0); staying restores the time scale that was active before, leaving quits after committing saved
// progress.
class QuitScreen final : public Behaviour {
public:
    // Scene settings.
    Button* btn_sure = nullptr;
    Button* btn_stay = nullptr;
    Button* btn_close = nullptr;

    bool isShow = false;
    bool needOpenPush = false;       // the push item was visible when the dialog opened
    float _initialTimescale = 1.0f;  // the time scale before the dialog opened

    void OpenPanel();
    void Stay();  // "stay" and "close": the dialog goes, the game goes on
    void Quit();  // "sure"

protected:
    void Awake() override;
};

#pragma once
#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"

class Image;

// The settings panel: vibration, sound and music switches saved under "VIBRATIONS", "SOUND" and "MUSIC"
// (1 on, 0 off), the publisher's privacy, agreement and more-games pages, the contact buttons of the
// distribution channel, and the developer button in test mode. A switch takes effect at once: the
// vibration switch turns the haptics service on or off, the music switch the background music, and the
// sound switch is read by the sound code through canSound.
class _Settings final : public Behaviour {
public:
    static inline bool canVibrate = true;
    static inline bool canSound = true;
    static inline bool canSing = true;  // music

    // Scene settings.
    Image* vibrationsIcon = nullptr;
    Image* soundIcon = nullptr;
    Image* musicIcon = nullptr;
    Color disabled{1.0f, 1.0f, 1.0f, 0.5f};
    Color enabled = Color::FromBytes(255, 210, 63);
    GameObject* Btn_OpenMoreGame = nullptr;
    GameObject* QQ = nullptr;
    GameObject* Mail = nullptr;
    GameObject* GM = nullptr;

    // Reads the three saved switches into canVibrate, canSound and canSing and applies them. The scene
    // calls it when it is built, so the switches hold from the first frame, before the panel is opened.
    static void ReadSwitches();

    void GetSettings();
    void SetVibrations();
    void SetSound();
    void SetMusic();
    void OpenPrivacySettings();
    void OpenDataSettings();  // the user agreement
    void OpenMoreGame();
    void OpenContact(const char* how);  // "qq" or "mail"
    void AddCoin5000();
    void RemoveAds();

protected:
    void Start() override;

private:
    static void Apply();
    void Tint(Image* icon, bool on) const;
};

/*
 * Runs the settings panel: three switches are held in memory, saved as 0 or 1 and reflected in
 * icon colours. Start calls GetSettings, which loads the saved values, applies them and shows the
 * buttons that belong to the distribution channel. Each Set method flips its switch, stores it and
 * recolours its icon. Vibration and music also go through Apply, because haptics and the
 * background music have to be told of a change.
 */
#include "_Settings.h"
#include "AdsName.h"
#include "OriginAdsRect.h"
#include "flow/SaveKeys.h"
#include "platform/sdk/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "ui/SoundsManager.h"
#include "ui/UIManager.h"

namespace {
// Only a stored 1 means on; a key that was never saved takes SETTING_DEFAULT.
bool Switch(const char* key) { return PlayerPrefs::GetInt(key, SaveKeys::SETTING_DEFAULT) == 1; }
void Store(const char* key, bool on) { PlayerPrefs::SetInt(key, on ? 1 : 0); }
}  // namespace

void _Settings::ReadSwitches() {
    canVibrate = Switch(SaveKeys::VIBRATIONS);
    canSound = Switch(SaveKeys::SOUND);
    canSing = Switch(SaveKeys::MUSIC);
    Apply();
}

void _Settings::Apply() {
    Services::Haptics().SetEnabled(canVibrate);
    // SoundsManager may be absent; the music choice is still kept in canSing and in the saved key.
    if (SoundsManager::Instance != nullptr) SoundsManager::Instance->EnableBgm(canSing);
}

void _Settings::Start() {
    // OriginAdsRect::Start sets isTest, and it is read here just once.
    if (GM != nullptr) GM->SetActive(AdsName::isTest);
    GetSettings();
}

void _Settings::Tint(Image* icon, bool on) const {
    if (icon != nullptr) icon->color = on ? enabled : disabled;
}

void _Settings::GetSettings() {
    ReadSwitches();
    Tint(vibrationsIcon, canVibrate);
    Tint(musicIcon, canSing);
    const std::string channel = Services::ServiceSdk().DistributionChannel();
    // Each of these buttons is set either way, so a channel that matches neither name hides all
    // three.
    if (Btn_OpenMoreGame != nullptr) Btn_OpenMoreGame->SetActive(channel == "oppo");
    if (QQ != nullptr) QQ->SetActive(channel == "oppo");
    if (Mail != nullptr) Mail->SetActive(channel == "vivo");
}

void _Settings::SetVibrations() {
    canVibrate = !canVibrate;
    Store(SaveKeys::VIBRATIONS, canVibrate);
    Tint(vibrationsIcon, canVibrate);
    Apply();
}

void _Settings::SetSound() {
    canSound = !canSound;
    Store(SaveKeys::SOUND, canSound);
    if (soundIcon != nullptr) soundIcon->color = canSound ? Color::white() : disabled;
}

void _Settings::SetMusic() {
    canSing = !canSing;
    Store(SaveKeys::MUSIC, canSing);
    Tint(musicIcon, canSing);
    Apply();
}

void _Settings::OpenPrivacySettings() { Services::ServiceSdk().OpenPrivacyPolicy(); }
void _Settings::OpenDataSettings() { Services::ServiceSdk().OpenUserAgreement(); }
void _Settings::OpenMoreGame() { Services::ServiceSdk().OpenMoreGames(); }
void _Settings::OpenContact(const char* how) { Services::ServiceSdk().OpenContact(how); }

void _Settings::AddCoin5000() {
    if (UIManager::agent != nullptr) UIManager::agent->AddGems(5000);
}

void _Settings::RemoveAds() {
    Services::ServiceSdk().SetMaterialPackage(true);
    // PushVisible checks MaterialPackage before it opens the push item, so the setting above holds
    // back later openings, while this call closes one that is already up.
    if (OriginAdsRect::Instance != nullptr) OriginAdsRect::Instance->PushVisible(false);
}

/*
 * Plays sounds by method or by name through the current Instance, which Awake sets and OnDestroy
 * clears. Music and effects take separate paths: EnableBgm drives bgm, and PlaySound applies the
 * sound switch to the rest.
 */
#include "SoundsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "services/_Settings.h"
#include <cstring>

Ref<AudioSource>& SoundsManager::Source(int i) {
    // The order must match kSourceNames, because Play uses a name's index to pick the field. An
    // index out of range gives bgm.
    Ref<AudioSource>* fields[kSourceCount] = {
        &bgm, &click_btn, &game_AI, &game_bomb, &game_electro, &game_fat, &game_fire, &game_freeze, &game_hole,
        &game_poison, &game_stone, &game_switch, &game_tele, &game_water, &level_fail, &level_win, &new_power,
        &skin_buy, &skin_select, &upgrade_btn, &game_electro_l, &game_fat_l, &game_fire_l, &game_freeze_l,
        &game_hole_l, &game_poison_l, &game_stone_l, &game_tele_l, &game_water_l};
    return *fields[i < 0 || i >= kSourceCount ? 0 : i];
}

void SoundsManager::Awake() {
    Instance = this;
    // Every button of the game clicks, wherever it was built.
    Button::onAnyClick = [] {
        if (Instance != nullptr) Instance->click_btnSound();
    };
}

void SoundsManager::Start() { EnableBgm(_Settings::canSing); }

void SoundsManager::OnDestroy() {
    if (bgm) bgm->Stop();
    // A manager that has already been replaced must not clear the newer one's pointer and click
    // hook.
    if (Instance == this) {
        Instance = nullptr;
        Button::onAnyClick = nullptr;
    }
}

void SoundsManager::EnableBgm(bool on) {
    bgmPlaying = on;
    if (!bgm) return;
    if (!on) {
        bgm->Stop();
    } else if (!bgm->isPlaying()) {
        bgm->loop = true;
        bgm->Play();
    }
}

void SoundsManager::PlaySound(const Ref<AudioSource>& source, bool reset) {
    if (!source) return;
    // Tested before the sound switch, so a loop can still be stopped after sound is turned off.
    if (source->loop && !reset) {
        source->Stop();
        return;
    }
    if (!_Settings::canSound) return;
    if (source->loop && source->isPlaying()) return;
    source->Play();
}

void SoundsManager::Play(const char* name) {
    // Starts at 1 so that the music cannot be started by name.
    for (int i = 1; i < kSourceCount; ++i) {
        if (std::strcmp(kSourceNames[static_cast<size_t>(i)], name) == 0) {
            PlaySound(Source(i), true);
            return;
        }
    }
}

void SoundsManager::PlayIfAny(const char* name) {
    if (Instance != nullptr) Instance->Play(name);
}

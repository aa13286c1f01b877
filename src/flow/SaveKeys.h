#pragma once
#include <climits>
#include <string>
#include "platform/store/PlayerPrefs.h"

// Every key of the saved progress store, with its type and the value a read returns when it is absent.
// Game code names keys only through here. Keys are case-sensitive; formatted keys put an id in decimal
// (no leading zeros).
struct SaveKeys {
    // Level progress.
    static constexpr const char* LEVEL = "LEVEL";                          // int, 0: zero-based level to play next
    static constexpr const char* HS = "HS";                                // int, 0: high score
    static constexpr const char* IS_RACE_CHALLANGE = "IS_RACE_CHALLANGE";  // int, 0: race challenge on (off again once the challenge is won)
    static constexpr const char* RACE_STEPS = "RACE_STEPS";                // int, 0: race-challenge races won
    static constexpr const char* AB_TEST = "AB_TEST";                      // string, "zzz": A/B group once settled
    static constexpr const char* AB_TEST_UNSET = "zzz";

    // Currency and rewards.
    static constexpr const char* GEMS = "GEMS";                                      // int, 0
    static constexpr const char* KEYS_COUNT = "KEYS_COUNT";                          // int, 0: 0..3
    static constexpr const char* PROGRESSION_STEPS = "PROGRESSION_STEPS";            // int, 0: 0..4
    static constexpr const char* CHARATERS_OFFERS_STEPS = "CHARATERS_OFFERS_STEPS";  // int, 0
    static constexpr const char* HAT_STEPS = "HAT_STEPS";                            // int, 0

    // Upgrades (both start at level 1).
    static constexpr const char* SPEED_LVL = "SPEED_LVL";  // int, 1
    static constexpr const char* SCORE_LVL = "SCORE_LVL";  // int, 1
    static constexpr int UPGRADE_DEFAULT = 1;

    // Customization: product types Skin = 0, Hat = 1, Sunglasses = 2 share one key scheme built from a
    // prefix per type: owned = prefix + id, discovered = prefix + id + "_D", selected = "SELECTED_" +
    // prefix without its underscore.
    static constexpr const char* SKIN_PREFIX = "SKIN_";
    static constexpr const char* HAT_PREFIX = "HAT_";
    static constexpr const char* GLAS_PREFIX = "GLAS_";
    static constexpr const char* SELECTED_SKIN = "SELECTED_SKIN";  // int, 0
    static constexpr const char* SELECTED_HAT = "SELECTED_HAT";    // int, 0
    static constexpr const char* SELECTED_GLAS = "SELECTED_GLAS";  // int, 0
    static std::string Owned(const char* prefix, int id) { return prefix + std::to_string(id); }
    static std::string Discovered(const char* prefix, int id) { return prefix + std::to_string(id) + "_D"; }
    static std::string Skin(int id) { return Owned(SKIN_PREFIX, id); }            // "SKIN_{0}"
    static std::string SkinDiscovered(int id) { return Discovered(SKIN_PREFIX, id); }  // "SKIN_{0}_D"
    static std::string Hat(int id) { return Owned(HAT_PREFIX, id); }              // "HAT_{0}"
    static std::string HatDiscovered(int id) { return Discovered(HAT_PREFIX, id); }    // "HAT_{0}_D"
    static std::string Glasses(int id) { return Owned(GLAS_PREFIX, id); }
    static std::string GlassesDiscovered(int id) { return Discovered(GLAS_PREFIX, id); }
    // "SELECTED_" + the prefix without its final underscore.
    static std::string Selected(const std::string& prefix) { return "SELECTED_" + prefix.substr(0, prefix.size() - 1); }

    // Settings, notifications and guides (the settings start on).
    static constexpr const char* VIBRATIONS = "VIBRATIONS";  // int, 1
    static constexpr const char* SOUND = "SOUND";            // int, 1
    static constexpr const char* MUSIC = "MUSIC";            // int, 1
    static constexpr const char* STEER_SENSITIVITY = "STEER_SENSITIVITY";  // int, percent of the steering gain
    static constexpr const char* COLOR_CUES = "COLOR_CUES";  // int, 1: yarn colours carry patterns too
    static constexpr int SETTING_DEFAULT = 1;
    static constexpr int kMinSteering = 50;   // percent: half the steering gain, for a steady hand
    static constexpr int kMaxSteering = 200;  // twice it, for small thumbs on big screens
    static constexpr const char* NOTIFICATION_SET = "NOTIFICATION_SET";            // int, 0
    // int, 0: the local date of the last start that scheduled the reminder, as yyyymmdd
    static constexpr const char* LAST_NOTIFICATION_DAY = "LAST_NOTIFICATION_DAY";
    // Guide keys: the guide prefix (AdsName::crimsonlantern_guid) followed by the step in decimal.
    static std::string Guide(const std::string& guidePrefix, int step) { return guidePrefix + std::to_string(step); }

    // Bounds far beyond anything played, so that "LEVEL" + 1, a level's number shown to the player and
    // indices derived from them never overflow an int.
    static constexpr int kMaxLevel = 1000000;
    static constexpr int kMaxCount = 1000000;      // race steps, offer and hat positions, product ids
    static constexpr int kMaxUpgradeLevel = 1000;  // the speed upgrade stops counting at 40 already

    // The range of every fixed int key; the store clamps writes into it and mends what it loads from disk
    // (PlayerPrefs::SetIntRules). Gems and the high score may use the whole non-negative int range.
    static constexpr IntKeyRule INT_RULES[] = {
        {LEVEL, 0, kMaxLevel, 0},
        {HS, 0, INT_MAX, 0},
        {IS_RACE_CHALLANGE, 0, 1, 0},
        {RACE_STEPS, 0, kMaxCount, 0},
        {GEMS, 0, INT_MAX, 0},
        {KEYS_COUNT, 0, 3, 0},
        {PROGRESSION_STEPS, 0, 4, 0},
        {CHARATERS_OFFERS_STEPS, 0, kMaxCount, 0},
        {HAT_STEPS, 0, kMaxCount, 0},
        {SPEED_LVL, 1, kMaxUpgradeLevel, UPGRADE_DEFAULT},
        {SCORE_LVL, 1, kMaxUpgradeLevel, UPGRADE_DEFAULT},
        {SELECTED_SKIN, 0, kMaxCount, 0},
        {SELECTED_HAT, 0, kMaxCount, 0},
        {SELECTED_GLAS, 0, kMaxCount, 0},
        {VIBRATIONS, 0, 1, SETTING_DEFAULT},
        {SOUND, 0, 1, SETTING_DEFAULT},
        {MUSIC, 0, 1, SETTING_DEFAULT},
        {STEER_SENSITIVITY, kMinSteering, kMaxSteering, 100},
        {COLOR_CUES, 0, 1, 0},
        {NOTIFICATION_SET, 0, 1, 0},
        {LAST_NOTIFICATION_DAY, 0, 31, 0},
    };
};

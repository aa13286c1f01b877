#pragma once
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/sdk/AdSchedule.h"

// How the local outside services behave on this machine: what the publisher and analytics SDKs answer and
// when, and which ads exist, are ready, are scheduled and how they end. Filled from
// assets/config/services.json; every field is optional and keeps the default written here. Delays are
// real seconds counted by the services' Tick.

struct PublisherConfig {
    float readyDelay = 0.2f;    // seconds from Initialize to the ready event
    float loadedDelay = 0.5f;   // seconds from Initialize to the loaded event; the smaller delay comes first
    bool loadedNever = false;   // true: the loaded event never comes and remote ints stay at their defaults
    bool loadedSuccess = true;  // the loaded event's success flag; false also keeps remote ints at defaults
    std::string loadedError;    // the loaded event's error value
    std::map<std::string, int> remoteInts;  // e.g. "NewAdditions" → variant number
};

struct AdPlacementConfig {
    bool ready = true;           // false: never ready, ShowAd fails with AdNotAvailable
    float readyAfter = 0.0f;     // seconds after start before the first ad is ready
    float reloadSeconds = 0.0f;  // after an ad ends, seconds before the next one is ready
    // Outcome when nobody closes it: 0 watched, 1 closed early (an ad screen closes itself halfway),
    // 2 failed to load (no ad screen opens).
    int result = 0;
    float seconds = 3.0f;        // how long the ad plays: headless runs resolve after it
    AdSchedule schedule;         // which one-based levels want this placement
};

struct ServiceSdkConfig {
    bool materialPackage = false;
    bool testPackage = false;
    std::string distributionChannel = "desktop";
    std::string projectId = "skein-desktop";
    // With an ad screen open (a front end handles onAdOpened), how much longer than the ad's `seconds`
    // the SDK waits for FinishAd before it resolves with the configured result.
    float frontEndGraceSeconds = 2.0f;
    // Without an ad screen (headless runs, tests), how long a full-screen ad takes before it ends with its
    // configured result; negative: the placement's own `seconds`.
    float headlessAdSeconds = -1.0f;
    // The pay service's own exit dialog: when supported the back key opens it instead of the game's.
    bool exitDialog = false;
    // The publisher's pages; the desktop stand-in logs the address it would open.
    std::string privacyUrl = "https://example.invalid/skein/privacy";
    std::string agreementUrl = "https://example.invalid/skein/agreement";
    std::string moreGamesUrl = "https://example.invalid/skein/more-games";
    AdPlacementConfig defaultPlacement;               // used for every placement not listed
    std::map<std::string, AdPlacementConfig> placements;

    const AdPlacementConfig& Placement(const std::string& name) const;
};

struct AnalyticsConfig {
    float remoteConfigDelay = 1.0f;  // seconds from Initialize until the remote configuration is ready
    bool remoteConfigNever = false;  // true: never ready (the loading screen then waits out its timeout)
    std::map<std::string, std::string> remoteConfigs;  // e.g. "control_g" → "a"
};

// A services file that cannot be used; the message names the file and the field.
class ServicesConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ServicesConfig {
    PublisherConfig publisher;
    ServiceSdkConfig serviceSdk;
    AnalyticsConfig analytics;

    // `sourceName` is the file name shown in error messages. Throws ServicesConfigError.
    static ServicesConfig FromJsonText(const std::string& text, const std::string& sourceName = "services.json");
    static ServicesConfig Load(const std::filesystem::path& file);
    // `folder`/services.json, the folder given to the program with --config.
    static ServicesConfig LoadFromFolder(const std::filesystem::path& folder);
};

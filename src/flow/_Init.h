#pragma once
#include "platform/scene/Behaviour.h"

// Start-up of the first scene: starts the publisher SDK, takes the variant number from its remote
// configuration, and loads the loading scene as soon as the SDK is ready.
class _Init final : public Behaviour {
public:
    static inline bool AbTestEnabled = false;  // declared for scene tools; the game never reads it

    bool _isAbTest = false;  // scene setting: read "NewAdditions" when the configuration arrives
    int defaultSceneID = 3;  // scene setting: build index loaded when the SDK is ready
    int defaultValue = 1;    // scene setting: default of the "NewAdditions" lookup
    int _config = 1;         // last variant number read

    void OnSDKInitialized();
    void OnRemoteConfigReady(bool success, const std::string& error);

protected:
    void Awake() override;

private:
    // Reads "NewAdditions" and hands it to the ad facade; returns the variant (1 without the A/B test).
    static int ApplyVariant(bool isAbTest, int fallback);

protected:
    void Start() override;
};

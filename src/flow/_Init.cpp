#include "_Init.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/Services.h"
#include "platform/time/Time.h"
#include "services/Ads_Manager.h"

void _Init::Awake() {
    IPublisherSdk& sdk = Services::Publisher();
    // The remote configuration may arrive after the first scene is gone; the subscription outlives this
    // object and still hands the variant to the ad facade, which survives the scene change.
    sdk.onLoaded.Subscribe([self = Ref<_Init>(this), isAbTest = _isAbTest, fallback = defaultValue](bool success, const std::string& error) {
        if (self) {
            self->OnRemoteConfigReady(success, error);
        } else {
            ApplyVariant(isAbTest, fallback);
        }
    });
    sdk.onReady.Subscribe(handle(), [this] { OnSDKInitialized(); });
}

int _Init::ApplyVariant(bool isAbTest, int fallback) {
    if (!isAbTest) return 1;
    const int variant = Services::Publisher().GetRemoteInt("NewAdditions", fallback);
    if (Ads_Manager::agent != nullptr) Ads_Manager::agent->config = variant;
    return variant;
}

void _Init::Start() {
    Application::targetFrameRate = 60;
    Services::Publisher().Initialize();
}

void _Init::OnSDKInitialized() {
    if (Ads_Manager::agent != nullptr) Ads_Manager::agent->InitializeADS();
    SceneManager::LoadSceneAsync(defaultSceneID, LoadSceneMode::Single);
}

void _Init::OnRemoteConfigReady(bool /*success*/, const std::string& /*error*/) {
    if (!_isAbTest) return;
    _config = ApplyVariant(_isAbTest, defaultValue);
}

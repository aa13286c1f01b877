#pragma once
#include "EngineHarness.h"
#include "content/GameContent.h"
#include "content/GameScenes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/LocalAnalyticsSdk.h"
#include "platform/sdk/LocalPublisherSdk.h"
#include "platform/sdk/LocalServiceSdk.h"
#include "platform/sdk/Services.h"
#include "platform/sdk/ServicesConfig.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "ui/Haptics.h"
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The whole game on a fresh engine: an in-memory store, local outside services with settings a test
// can change before Boot(), and the game's scenes. Everything the services say lands in `log`.
class GameTest : public EngineTest {
protected:
    MemoryStore store;
    EventLog log;
    PublisherConfig publisher;
    ServiceSdkConfig serviceSdk;
    AnalyticsConfig analytics;
    StartupConfig startup;
    GameContent content;  // the built-in defaults with the committed layouts and yarn; a test may add levels
    std::unique_ptr<LocalPublisherSdk> publisherSdk;
    std::unique_ptr<LocalServiceSdk> serviceSdkImpl;
    std::unique_ptr<LocalAnalyticsSdk> analyticsSdk;

    void SetUp() override {
        EngineTest::SetUp();
        Haptics::Reset();  // the clock starts again with each test
        PhysicsWorld::Get().Reset();
        store.DeleteAll();
        log.ClearRecent();
        PlayerPrefs::Use(&store);
        analytics.remoteConfigDelay = 0.3f;
        analytics.remoteConfigs = {{"control_g", "a"}};
        ContentProblems problems;
        content.uiLayouts = UiLayout::LoadFolder(std::filesystem::path(SKEIN_SOURCE_DIR) / "assets" / "ui", problems);
        if (auto yarn = CookedRunner::LoadFile(CookedRunner::FileIn(std::filesystem::path(SKEIN_SOURCE_DIR) / "assets"))) {
            content.runnerYarn = std::move(*yarn);
        }
    }
    void TearDown() override {
        EngineTest::TearDown();
        PhysicsWorld::Get().Reset();
        Services::Reset();
        PlayerPrefs::Use(nullptr);
    }

    // Installs the services as configured and registers the scenes.
    void Boot() {
        publisherSdk = std::make_unique<LocalPublisherSdk>(publisher, &log);
        serviceSdkImpl = std::make_unique<LocalServiceSdk>(serviceSdk, &log);
        analyticsSdk = std::make_unique<LocalAnalyticsSdk>(analytics, &log);
        Services::SetLog(&log);
        Services::SetPublisher(publisherSdk.get());
        Services::SetServiceSdk(serviceSdkImpl.get());
        Services::SetAnalytics(analyticsSdk.get());
        MainLoop::Get().AddFrameService([](float dt) { Services::Tick(dt); });
        MainLoop::Get().SetPhysics(&PhysicsWorld::Get());
        content.startup = startup;
        GameScenes::Register(std::make_shared<const GameContent>(content));
    }

    // Boots from the first scene and runs until the main game scene is up (or `maxSeconds` pass).
    void BootToMainMenu(float maxSeconds = 10.0f) {
        Boot();
        SceneManager::LoadSceneNow(GameScenes::kFirst);
        RunUntil([] { return MainSceneLoaded(); }, maxSeconds);
        Frames(2);
    }

    // Only the main game scene; the first scene and the loading scene are skipped.
    void LoadMainSceneOnly(int buildIndex = GameScenes::kMainA) {
        Boot();
        SceneManager::LoadSceneNow(buildIndex);
        Frames(1);
    }

    static bool MainSceneLoaded() {
        const int b = SceneManager::GetActiveScene().buildIndex;
        return b == GameScenes::kMainA || b == GameScenes::kMainB;
    }

    template <class F>
    static bool RunUntil(F&& done, float maxSeconds) {
        const double end = Time::unscaledTimeAsDouble() + maxSeconds;
        while (!done()) {
            if (Time::unscaledTimeAsDouble() > end) return false;
            Frames(1);
        }
        return true;
    }

    std::vector<LoggedEvent> Events(const std::string& name) const {
        std::vector<LoggedEvent> out;
        for (const LoggedEvent& e : log.Recent()) {
            if (e.event == name) out.push_back(e);
        }
        return out;
    }
};

/*
 * Gives the service tests a scripted SDK and a fixture that installs it together with an in-memory
 * store. Calls from the game are appended to public lists, and the public flags decide what the
 * queries return, so a test sets the flags, runs the game code and reads the lists. An ad request
 * stays unanswered until the test calls Answer, which lets it act between request and result.
 */
#pragma once
#include "platform/sdk/IServiceSdk.h"
#include "platform/sdk/Services.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineHarness.h"
#include <string>
#include <vector>

// A service SDK that answers only when the test says so, and records what the game asked of it.
class ScriptedServiceSdk final : public IServiceSdk {
public:
    // Keeps the callback beside its placement so that it can be run later, and more than once.
    struct Request {
        std::string placement;
        AdResultCallback callback;
    };
    // Answer uses the last entry and leaves it in place, so a repeated call reports the same video
    // twice. It needs at least one request in the list.
    std::vector<Request> shown;
    std::vector<std::string> closed, opened, activityCalls, events;
    std::vector<std::pair<std::string, NativeAdRect>> natives;
    bool ready = true;
    bool materialPackage = false, testPackage = false, exitDialog = false;
    std::string channel = "desktop", projectId = "skein-desktop";

    // Answers the latest request with `result` (0 watched).
    void Answer(int result) { shown.back().callback(result, {{"placement", shown.back().placement}}); }

    void ShowAd(const std::string& placement, AdResultCallback callback) override { shown.push_back({placement, std::move(callback)}); }
    bool IsAdReady(const std::string&) override { return ready; }
    // For exit_game, level 2 gives false and level 3 gives true; other placements are not
    // scheduled at any level.
    bool IsAdScheduled(const std::string& placement, int level) override { return placement == "exit_game" && level >= 3; }
    void CloseAd(const std::string& placement) override { closed.push_back(placement); }
    void ShowNativeAd(const std::string& placement, const NativeAdRect& rect, float) override { natives.emplace_back(placement, rect); }
    // Both ways of showing a native ad fill the same list, as CloseAd and HideNativeAd share the
    // closed list, so tests see the placement but not which call was made.
    void ShowNativeAdWhenReady(const std::string& placement, const NativeAdRect& rect) override { natives.emplace_back(placement, rect); }
    void HideNativeAd(const std::string& placement) override { closed.push_back(placement); }
    bool IsNativeAdShowing(const std::string&) override { return false; }
    bool MaterialPackage() const override { return materialPackage; }
    void SetMaterialPackage(bool on) override { materialPackage = on; }
    bool TestPackage() const override { return testPackage; }
    void SetTestPackage(bool on) override { testPackage = on; }
    std::string DistributionChannel() const override { return channel; }
    std::string ProjectId() const override { return projectId; }
    void OpenPrivacyPolicy() override { opened.push_back("privacy"); }
    void OpenUserAgreement() override { opened.push_back("agreement"); }
    void OpenMoreGames() override { opened.push_back("more_games"); }
    void OpenContact(const std::string& how) override { opened.push_back("contact " + how); }
    void CallActivityFunction(const std::string& name) override { activityCalls.push_back(name); }
    bool SupportsExitDialog() const override { return exitDialog; }
    void OpenExitDialog() override { opened.push_back("exit_dialog"); }
    void CustomEvent(const std::string& name) override { events.push_back(name); }
    void CustomEvent(const std::string& name, const EventAttributes& attributes) override {
        // Flattens the event to one string, so a name "win" with level 5 becomes "win level=5".
        std::string e = name;
        for (const auto& [k, v] : attributes) e += " " + k + "=" + v;
        events.push_back(e);
    }
};

// A fresh engine with an in-memory store and the scripted SDK installed.
class ServicesTest : public EngineTest {
protected:
    MemoryStore store;
    ScriptedServiceSdk sdk;

    void SetUp() override {
        EngineTest::SetUp();
        PlayerPrefs::Use(&store);
        Services::SetServiceSdk(&sdk);
        Time::SetTimeScale(1.0f);
    }
    void TearDown() override {
        // The engine goes down while the store and SDK are still installed. Both are members of
        // the fixture, so the global pointers are dropped afterwards, before the members are
        // destroyed.
        EngineTest::TearDown();
        Services::Reset();
        PlayerPrefs::Use(nullptr);
        Time::SetTimeScale(1.0f);
    }
};

#pragma once
#include "ui/Haptics.h"
#include "body/Colorizer.h"
#include "body/HealthListner.h"
#include "body/StringPart.h"
#include "character/StringCharacter.h"
#include "character/StringCharacterAI.h"
#include "character/StringMotocycle.h"
#include "content/CookedRunner.h"
#include "content/LayerTable.h"
#include "content/RunnerTemplate.h"
#include "content/RunnerTuning.h"
#include "flow/GameManager.h"
#include "flow/GlobalUpdateManager.h"
#include "flow/SaveKeys.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/sdk/LocalHaptics.h"
#include "platform/sdk/Services.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/TubeGenerator.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineHarness.h"
#include "support/RecordingPresentation.h"
#include "track/MagnetPowerup.h"
#include "ui/CameraMovement.h"
#include "ui/GamePresentation.h"
#include "ui/UIManager.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include <memory>
#include <string>
#include <vector>

// The player's runner as the game scene holds it: built by the runner template under a follower on a
// straight path from z 0 (percent 1, where runners start) to z 200, over a road on layer "Ground"
// whose top is y 0, driven by the real dispatcher, with a game manager, a UI manager, an in-memory
// store and a recording haptics device. The runner's presentation calls are recorded and then reach
// the game's receivers. Each physics step is one 0.02 s frame unless a test says otherwise.
class RunnerTest : public EngineTest {
protected:
    static constexpr float kStep = 0.02f;

    MemoryStore store;
    LocalHaptics haptics;
    GameManager* game = nullptr;
    UIManager* ui = nullptr;
    SplineFollower* follower = nullptr;
    StringCharacter* runner = nullptr;
    std::unique_ptr<RecordingPresentation> presentation;

    void SetUp() override {
        EngineTest::SetUp();
        Haptics::Reset();  // the clock starts again with each test
        PhysicsWorld::Get().Reset();
        MainLoop::Get().SetPhysics(&PhysicsWorld::Get());
        LayerTable::LoadFromFolder(SKEIN_SOURCE_DIR "/assets/config");
        store.DeleteAll();
        PlayerPrefs::Use(&store);
        Services::Reset();
        haptics.ClearPulses();
        Services::SetHaptics(&haptics);
        presentation = std::make_unique<RecordingPresentation>(&GamePresentation::Shared());
        StringCharacter::isFever = false;
        Time::SetTimeScale(1.0f);
    }
    void TearDown() override {
        EngineTest::TearDown();
        PhysicsWorld::Get().Reset();
        LayerMask::ResetNames();
        Services::Reset();
        PlayerPrefs::Use(nullptr);
        presentation.reset();
        StringCharacter::isFever = false;
    }

    // The yarn the game ships (assets/runner/cooked.json), read once: the runner of these tests is the
    // player's.
    static const CookedRunner& ShippedYarn() {
        static const CookedRunner yarn =
            CookedRunner::LoadFile(CookedRunner::FileIn(SKEIN_SOURCE_DIR "/assets")).value_or(CookedRunner{});
        return yarn;
    }

    // A static box on `layer`, centred at `center`, turned by `euler` degrees.
    static GameObject* Slab(const char* name, const char* layer, Vector3 center, Vector3 size, Vector3 euler = {}) {
        GameObject* go = GameObject::Create(name);
        go->layer = LayerMask::NameToLayer(layer);
        go->transform().SetPosition(center);
        go->transform().SetEulerAngles(euler);
        go->AddComponent<BoxCollider>()->size = size;
        return go;
    }

    // The scene: a linear path through `way` in the runner's order (percent 1 first); by default a flat
    // road along +z.
    void BuildScene(const RunnerTuning& tuning = RunnerTuning{}, std::vector<Vector3> way = {{0, 0, 0}, {0, 0, 200}},
                    bool flatRoad = true) {
        Build([&] {
            game = GameObject::Create("GameManager")->AddComponent<GameManager>();
            ui = GameObject::Create("Canvas")->AddComponent<UIManager>();
            GameObject* levelBar = GameObject::Create("LevelSlider", &ui->transform());
            levelBar->SetActive(false);  // the HUD shows it once the run sets it
            ui->_sliders[static_cast<size_t>(SliderType::LevelSlider)] = levelBar->AddComponent<Slider>();
            ui->multiplier = GameObject::Create("multiplier", &ui->transform())->AddComponent<TextLabel>();
            if (flatRoad) Slab("Road", "Ground", {0, -0.5f, 100}, {20, 1, 240});

            GameObject* level = GameObject::Create("Level");
            auto* path = level->AddComponent<SplineComputer>();
            path->type = SplineComputer::Type::Linear;
            std::vector<SplinePoint> points;
            for (auto it = way.rbegin(); it != way.rend(); ++it) points.emplace_back(*it);
            path->SetPoints(points);

            GameObject* f = GameObject::Create("PlayerFollower");
            follower = f->AddComponent<SplineFollower>();
            follower->direction = SplineDirection::Backward;
            follower->follow = false;
            follower->spline = path;
            follower->startPosition = 1.0;
            GameObject::Create("Spawn", &f->transform());
            runner = BuildRunner(&f->transform(), tuning, ShippedYarn())->GetComponent<StringCharacter>();

            auto* dispatcher = GameObject::Create("Managers")->AddComponent<GlobalUpdateManager>();
            dispatcher->_stringCharacter = runner;
            dispatcher->_stringCharacterAI = GameObject::Create("Opponent")->AddComponent<StringCharacterAI>();
            dispatcher->_magnetPowerup = GameObject::Create("Magnet")->AddComponent<MagnetPowerup>();
            dispatcher->_stringMotocycle = GameObject::Create("Moto")->AddComponent<StringMotocycle>();
            dispatcher->_cameraMovement = GameObject::Create("Camera")->AddComponent<CameraMovement>();
        });
        Frames(1, kStep);
    }

    // Builds the scene and starts the run, as the start control does.
    void Play(const RunnerTuning& tuning = RunnerTuning{}) {
        BuildScene(tuning);
        runner->StartPlaying();
        Frames(2, kStep);
    }

    StringPart& Part(int i) const { return *runner->stringParts[static_cast<size_t>(i)]; }
    HealthListner& Listener(int i) const { return *Part(i).transform().GetChild(3)->gameObject().GetComponent<HealthListner>(); }
    Animator& Anim() const { return *runner->myAnimator; }

    // A part as a listener leaves it the moment it marks it: dead, its decay not yet begun.
    void Mark(int i, float fill = 1.0f) {
        Part(i).isDead = true;
        Part(i).killed = true;
        Part(i).fillMultiplier = fill;
    }

    // A trigger pickup at the runner's chest: a sphere on `layer` with `tag`, and a coloured ball below
    // it as the pickups carry.
    GameObject* PickupAtRunner(const char* name, const char* tag, int layer = 0, Color color = Color::red()) {
        GameObject* go = nullptr;
        Build([&] {
            go = GameObject::Create(name);
            go->tag = tag;
            go->layer = layer;
            go->transform().SetPosition(runner->transform().position() + Vector3(0, 1, 0.3f));
            auto* s = go->AddComponent<SphereCollider>();
            s->isTrigger = true;
            s->radius = 0.4f;
            auto material = Material::Create("Pickup", ShaderKind::Yarn);
            material->SetColor(color);
            Primitives::CreateObject(PrimitiveType::Sphere, "Ball", &go->transform(), material);
        });
        return go;
    }

    // Runs frames of one physics step each until `done` (false if `maxSeconds` pass first).
    template <class F>
    static bool RunUntil(F&& done, float maxSeconds) {
        const double end = Time::unscaledTimeAsDouble() + maxSeconds;
        while (!done()) {
            if (Time::unscaledTimeAsDouble() > end) return false;
            Frames(1, kStep);
        }
        return true;
    }

    // Pulses the haptics device gave at the strength of `type`.
    int Pulses(HapticType type) const {
        int n = 0;
        for (const HapticPulse& p : haptics.Pulses()) n += p.strength == GamePresentation::PulseMilliseconds(type) ? 1 : 0;
        return n;
    }
    static int LevelFailedEvents() {
        int n = 0;
        for (const LoggedEvent& e : Services::Log().Recent()) n += e.event == "level_failed" ? 1 : 0;
        return n;
    }
};

#include "RunnerCook.h"
#include "CookerSettings.h"
#include "RunnerFigure.h"
#include "body/CharacterCooker.h"
#include "body/StringCreator.h"
#include "body/StringOptimizer.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/spline/SplineComputer.h"
#include "platform/time/MainLoop.h"
#include "platform/time/Time.h"
#include <fstream>
#include <string>
#include <vector>

namespace {
// The gun looks along +z at the turntable's axis from outside every limb, at the turntable's starting
// height: a part hangs with its top there, so it is wound from its top down as the turntable rises.
constexpr float kGunDistance = 1.0f;
// The finished figure and the waiting parts stand off the gun's line, so its rays only meet the part
// on the turntable.
constexpr float kAside = 4.0f;
constexpr int kMaxSteps = 20000;  // far more than eleven parts take at the slowest allowed settings

struct CookScene {
    CharacterCooker* cooker = nullptr;
    GameObject* cooked = nullptr;
    std::vector<GameObject*> parts;  // in limb order
};

CookScene BuildCookScene(const CookerSettings& settings) {
    CookScene scene;
    World::Get().BeginBuild();
    GameObject* gun = GameObject::Create("StringGun");
    gun->transform().SetPosition(Vector3(0.0f, 0.0f, -kGunDistance));
    auto* creator = gun->AddComponent<StringCreator>();
    creator->rotationSpeed = settings.rotationSpeed;
    creator->heightSpeed = settings.heightSpeed;
    creator->pointDistance = settings.pointDistance;

    GameObject* turntable = GameObject::Create("PartRoot");
    scene.cooked = GameObject::Create("CookedRoot");
    scene.cooked->transform().SetPosition(Vector3(kAside, 0.0f, 0.0f));
    GameObject* waiting = GameObject::Create("PartsToCook");
    waiting->transform().SetPosition(Vector3(-kAside, 0.0f, 0.0f));

    GameObject* cookerObject = GameObject::Create("CharacterCooker");
    scene.cooker = cookerObject->AddComponent<CharacterCooker>();
    scene.cooker->partRoot = turntable;
    scene.cooker->cookedRoot = scene.cooked;
    scene.cooker->stringGun = creator;
    int i = 0;
    for (const RunnerFigure::Limb& limb : RunnerFigure::Limbs()) {
        // The reference pose: the limb's place in the figure at rest. A mesh is wound from its top, so a
        // limb whose yarn runs upward is set down upside down.
        GameObject* pose = GameObject::Create(std::string(limb.name) + " Pose", &scene.cooked->transform());
        pose->transform().SetLocalPosition(RunnerFigure::JointRestPosition(limb.joint) + limb.middle());
        if (limb.runsUp()) pose->transform().SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 180.0f));
        scene.cooker->partsReference.emplace_back(pose);

        GameObject* part = GameObject::Create(limb.name, &waiting->transform());
        part->transform().SetLocalPosition(Vector3(0.0f, 0.0f, 0.6f * static_cast<float>(i++)));
        part->AddComponent<MeshFilter>()->sharedMesh = RunnerFigure::LimbMesh(limb);
        part->AddComponent<MeshRenderer>();
        scene.cooker->partsToCook.emplace_back(part);
        scene.parts.push_back(part);
    }
    World::Get().EndBuild();
    return scene;
}

// The part's points in its joint's space: the cooked root stands for the figure's origin.
CookedRunner::Part ReadPart(const RunnerFigure::Limb& limb, const GameObject& part, const Transform& root) {
    CookedRunner::Part out;
    out.limb = limb.name;
    const auto* path = part.GetComponent<SplineComputer>();
    if (path == nullptr) return out;
    const Vector3 joint = RunnerFigure::JointRestPosition(limb.joint);
    out.points.reserve(static_cast<size_t>(path->pointCount()));
    for (int k = 0; k < path->pointCount(); ++k) {
        const SplinePoint p = path->GetPoint(k, SplineComputer::Space::World);
        out.points.push_back({root.InverseTransformPoint(p.position) - joint,
                              root.InverseTransformDirection(p.normal).normalized()});
    }
    return out;
}
}  // namespace

CookedRunner RunnerCook::Cook(const CookerSettings& settings) {
    MainLoop& loop = MainLoop::Get();
    IPhysicsStep* const physics = loop.physics();
    const bool sync = Physics::autoSyncTransforms();
    const float timeScale = Time::timeScale();
    World::Get().Reset();
    PhysicsWorld::Get().Reset();
    loop.ResetClock();
    loop.SetPhysics(&PhysicsWorld::Get());
    Physics::SetAutoSyncTransforms(true);  // each ray sees the turntable where this step put it
    Time::SetTimeScale(1.0f);

    const CookScene scene = BuildCookScene(settings);
    const float step = Time::fixedDeltaTime();
    for (int i = 0; i < kMaxSteps && !scene.cooker->finished; ++i) loop.Frame(step);
    if (settings.halvePoints) {
        for (GameObject* part : scene.parts) part->AddComponent<StringOptimizer>();
        loop.Frame(step);  // the optimizers start
    }

    CookedRunner cooked;
    cooked.cooker = settings;
    const auto limbs = RunnerFigure::Limbs();
    for (size_t i = 0; i < limbs.size(); ++i) cooked.parts.push_back(ReadPart(limbs[i], *scene.parts[i], scene.cooked->transform()));

    World::Get().Reset();
    PhysicsWorld::Get().Reset();
    loop.ResetClock();
    loop.SetPhysics(physics);
    Physics::SetAutoSyncTransforms(sync);
    Time::SetTimeScale(timeScale);
    return cooked;
}

bool RunnerCook::CookToFile(const std::filesystem::path& configFolder, const std::filesystem::path& out,
                            std::string& message) {
    CookerSettings settings;
    try {
        settings = CookerSettings::LoadFromFolder(configFolder);
    } catch (const std::exception& e) {
        message = e.what();
        return false;
    }
    const CookedRunner cooked = Cook(settings);
    size_t points = 0;
    for (const CookedRunner::Part& part : cooked.parts) {
        if (part.points.size() < 2) {
            message = "the cooker wound no yarn on '" + part.limb + "' (check the settings in cooker.json)";
            return false;
        }
        points += part.points.size();
    }
    // Written beside the file and moved over it, so a write that fails never leaves half a yarn where
    // the game reads it.
    std::error_code ec;
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
    std::filesystem::path temporary = out;
    temporary += ".cooking";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << cooked.ToText();
        file.close();
        if (!file) {
            std::filesystem::remove(temporary, ec);
            message = out.string() + ": cannot be written";
            return false;
        }
    }
    std::filesystem::rename(temporary, out, ec);
    if (ec) {
        message = out.string() + ": cannot be written (" + ec.message() + ")";
        std::filesystem::remove(temporary, ec);
        return false;
    }
    message = "cooked " + std::to_string(cooked.parts.size()) + " parts, " + std::to_string(points) + " points, to " + out.string();
    return true;
}

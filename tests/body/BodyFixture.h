#pragma once
#include "body/HealthListner.h"
#include "body/NodePool.h"
#include "body/StringEmitter.h"
#include "body/StringPart.h"
#include "body/BodyOwner.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/PathNode.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/TubeGenerator.h"
#include "support/EngineHarness.h"
#include <algorithm>
#include <vector>

// Copies its part's health into the drawn fill every frame, as the runner does.
class FillCopier : public Behaviour {
public:
    Ref<StringPart> part;

protected:
    void Update() override {
        if (part) part->FillAmount(part->fillMultiplier);
    }
};

// One string part as a body carries it: "String" (path along +z with one colour per point, tube,
// renderer), the emitter, the bone (third child, with a disabled collider) and a listener volume.
struct PartRig {
    StringPart* part = nullptr;
    StringEmitter* emitter = nullptr;
    SplineComputer* path = nullptr;
    TubeGenerator* tube = nullptr;
    GameObject* mesh = nullptr;
    GameObject* bone = nullptr;
    HealthListner* listner = nullptr;
    FillCopier* copier = nullptr;
};

// Colour of control point i of a rig's path: red ramps up with the index.
inline Color PointColor(int i) { return Color(static_cast<float>(i) / 10.0f, 0.0f, 0.0f, 1.0f); }

class BodyTest : public EngineTest {
protected:
    static constexpr float kStep = 0.02f;  // one physics step per frame

    void SetUp() override {
        EngineTest::SetUp();
        PhysicsWorld::Get().Reset();
        BodyOwner::isFever = false;
    }
    void TearDown() override {
        EngineTest::TearDown();
        PhysicsWorld::Get().Reset();
        BodyOwner::isFever = false;
    }

    // Call inside Build. `length` world units along +z from `origin`, `points` control points.
    static PartRig MakePart(const char* name, float length = 8.0f, int points = 10, Vector3 origin = {},
                            bool copyFill = true) {
        PartRig r;
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(origin);
        r.part = go->AddComponent<StringPart>();
        if (copyFill) {
            r.copier = go->AddComponent<FillCopier>();
            r.copier->part = r.part;
        }

        r.mesh = GameObject::Create("String", &go->transform());
        r.path = r.mesh->AddComponent<SplineComputer>();
        std::vector<SplinePoint> pts;
        for (int i = 0; i < points; ++i) {
            const float z = points > 1 ? length * static_cast<float>(i) / static_cast<float>(points - 1) : 0.0f;
            pts.emplace_back(origin + Vector3(0, 0, z), PointColor(i));
        }
        r.path->type = SplineComputer::Type::Linear;
        r.path->SetPoints(pts);
        r.tube = r.mesh->AddComponent<TubeGenerator>();
        r.mesh->AddComponent<MeshRenderer>();

        r.emitter = GameObject::Create("Emitter", &go->transform())->AddComponent<StringEmitter>();

        r.bone = GameObject::Create("Bone", &go->transform());
        r.bone->transform().SetLocalPosition(Vector3(0, 1, 2));
        r.bone->transform().SetLocalEulerAngles(Vector3(0, 30, 0));
        r.bone->transform().SetLocalScale(Vector3(1, 2, 1));
        r.bone->AddComponent<BoxCollider>()->SetEnabled(false);

        GameObject* volume = GameObject::Create("Listener", &go->transform());
        volume->AddComponent<BoxCollider>();
        r.listner = volume->AddComponent<HealthListner>();
        return r;
    }

    // Call inside Build: a pool of inactive nodes (each with a body that ignores gravity, so node
    // positions stay where the emitter put them unless a test moves them) and spare tube paths.
    static NodePool* MakePool(int nodeCount, int splineCount) {
        GameObject* go = GameObject::Create("NodePool");
        auto* pool = go->AddComponent<NodePool>();
        for (int i = 0; i < nodeCount; ++i) {
            GameObject* n = GameObject::Create("Node", &go->transform());
            pool->nodes.push_back(n->AddComponent<PathNode>());
            n->AddComponent<Rigidbody>()->useGravity = false;
            n->SetActive(false);
        }
        for (int i = 0; i < splineCount; ++i) {
            GameObject* s = GameObject::Create("LooseString", &go->transform());
            pool->splines.push_back(s->AddComponent<SplineComputer>());
            s->AddComponent<TubeGenerator>();
            s->AddComponent<MeshRenderer>();
            s->SetActive(false);
        }
        return pool;
    }

    static bool Listed(const std::vector<Ref<PathNode>>& list, const PathNode* node) {
        return std::any_of(list.begin(), list.end(), [node](const Ref<PathNode>& n) { return n.get() == node; });
    }
    static bool Listed(const std::vector<Ref<SplineComputer>>& list, const SplineComputer* s) {
        return std::any_of(list.begin(), list.end(), [s](const Ref<SplineComputer>& n) { return n.get() == s; });
    }
    // No node listed twice, and none both free and in use.
    static bool PoolConsistent(const NodePool& pool) {
        std::vector<const PathNode*> seen;
        for (const auto* list : {&pool.nodes, &pool.inUseNodes}) {
            for (const Ref<PathNode>& n : *list) {
                if (std::find(seen.begin(), seen.end(), n.get()) != seen.end()) return false;
                seen.push_back(n.get());
            }
        }
        return true;
    }
};

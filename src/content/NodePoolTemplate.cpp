#include "NodePoolTemplate.h"
#include "body/NodePool.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/PathNode.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/TubeGenerator.h"

NodePool* BuildNodePool(const NodePoolSize& size) {
    GameObject* go = GameObject::Create("NodePool");
    auto* pool = go->AddComponent<NodePool>();
    // Loose yarn falls onto the road and lies there: a small ball on the thrown layer, which only meets
    // the ground (see the layer matrix set at start-up).
    const int thrown = LayerMask::NameToLayer("Thrown");
    for (int i = 0; i < size.nodes; ++i) {
        GameObject* n = GameObject::Create("Node", &go->transform());
        if (thrown >= 0) n->layer = thrown;
        pool->nodes.push_back(n->AddComponent<PathNode>());
        auto* rb = n->AddComponent<Rigidbody>();
        rb->mass = 0.05f;
        rb->drag = 1.0f;
        rb->settleTime = 0.25f;
        rb->constraints = RigidbodyConstraints::FreezeRotation;
        n->AddComponent<SphereCollider>()->radius = 0.04f;
        n->SetActive(false);
    }
    auto yarn = Material::Create("Loose Yarn", ShaderKind::Yarn);
    for (int i = 0; i < size.strings; ++i) {
        GameObject* s = GameObject::Create("LooseString", &go->transform());
        auto* path = s->AddComponent<SplineComputer>();
        path->sampleRate = 6;  // loose strings rebuild every step; 6 keeps a rebuild near 15 µs
        path->drawnOnly = true;  // nothing but the tube reads a loose string
        path->Reserve(size.stringPoints);
        pool->splines.push_back(path);
        s->AddComponent<MeshFilter>();
        s->AddComponent<TubeGenerator>()->drawnOnly = true;
        s->AddComponent<MeshRenderer>()->SetSharedMaterial(yarn);
        s->SetActive(false);
    }
    return pool;
}

/*
 * Gives physics tests a clean world per test, short helpers for building scenes, and a written
 * record of the contacts that happen in them. Spawn puts a ContactLog on each object it makes, and
 * Box, Ball and Body then add a collider or a rigidbody to that object. The callbacks append to
 * static lists shared by all logs, so a test runs some frames and reads one combined history in
 * the order the callbacks arrived. PhysicsTest empties those lists, the physics world and the
 * layer names before each test.
 */
#pragma once
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineHarness.h"
#include <string>
#include <vector>

// Writes every contact callback its object receives as "<receiver> <event> <other collider's object>",
// with the watched transform's position at that moment.
class ContactLog : public Behaviour {
public:
    // The text is composed when the callback arrives, so an entry stays readable after either
    // object is gone.
    struct Entry {
        std::string text;
        Vector3 watched;
    };
    static inline std::vector<Entry> entries;
    // PhysicsTest::SetUp sets this back to null, so a test that wants positions assigns it in its
    // own body, after the fixture has run.
    static inline Transform* watch = nullptr;
    static inline std::vector<Collision> collisions;  // copies; their contact spans are not kept
    // Runs parallel to collisions: index i in both lists belongs to the same hit.
    static inline std::vector<ContactPoint> firstContacts;

    static std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const Entry& e : entries) out.push_back(e.text);
        return out;
    }
    // Matches the whole text, so a caller spells out both names and the event, as in "Ball hit
    // Floor".
    static int Count(const std::string& text) {
        int n = 0;
        for (const Entry& e : entries) n += e.text == text ? 1 : 0;
        return n;
    }

protected:
    void OnTriggerEnter(Collider* other) override { Add("enter", other); }
    void OnTriggerExit(Collider* other) override { Add("exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Add("hit", c.collider);
        collisions.push_back(c);
        // A hit without contacts still pushes a default ContactPoint; skipping it would shift the
        // later entries against collisions.
        firstContacts.push_back(c.contactCount() > 0 ? c.GetContact(0) : ContactPoint{});
    }
    void OnCollisionExit(const Collision& c) override { Add("unhit", c.collider); }

private:
    void Add(const char* what, Collider* other) {
        entries.push_back({name() + " " + what + " " + other->name(), watch != nullptr ? watch->position() : Vector3()});
    }
};

// Small scenes: objects carry a ContactLog so every contact they hear is written down.
inline GameObject* Spawn(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetPosition(position);
    go->AddComponent<ContactLog>();
    return go;
}
inline BoxCollider* Box(GameObject* go, const Vector3& size = Vector3::one(), bool trigger = false) {
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
}
inline SphereCollider* Ball(GameObject* go, float radius, bool trigger = false) {
    auto* s = go->AddComponent<SphereCollider>();
    s->radius = radius;
    s->isTrigger = trigger;
    return s;
}
inline Rigidbody* Body(GameObject* go, bool kinematic, bool gravity = true) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    rb->useGravity = gravity;
    return rb;
}
// A static box whose top face is at y = 0.
inline GameObject* Ground(const std::string& name = "Ground") {
    // The centre at y -0.5 plus half the height of 1 puts the top at 0; the box reaches 10 to each
    // side in x and z.
    GameObject* g = Spawn(name, Vector3(0, -0.5f, 0));
    Box(g, Vector3(20, 1, 20));
    return g;
}

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PhysicsWorld::Get().Reset();
        LayerMask::ResetNames();
        MainLoop::Get().SetPhysics(&PhysicsWorld::Get());
        // These statics outlive a test, so entries left from the previous one would be included in
        // Count.
        ContactLog::entries.clear();
        ContactLog::collisions.clear();
        ContactLog::firstContacts.clear();
        ContactLog::watch = nullptr;
    }
    void TearDown() override {
        EngineTest::TearDown();
        PhysicsWorld::Get().Reset();
        LayerMask::ResetNames();
    }

};

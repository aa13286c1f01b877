/*
 * Hands one contact to a game object's components in list order, through a loop shared by the four
 * entry points, which differ only in the hook called.
 */
#include "ContactDispatch.h"
#include "GameObject.h"

namespace {
template <class F>
void ForEachComponent(GameObject& receiver, F&& call) {
    if (!receiver.activeInHierarchy() || receiver.destroyRequested()) return;
    const auto& list = receiver.components();
    // By index, with the size read again each turn, because a hook may add a component and so move
    // the vector's storage.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        if (!c->destroyRequested()) call(c);
        // A hook may switch the object off, which ends delivery to the components after it.
        if (!receiver.activeInHierarchy()) return;
    }
}
}  // namespace

void ContactDispatch::TriggerEnter(GameObject& receiver, Collider* other) {
    ForEachComponent(receiver, [other](Component* c) { c->OnTriggerEnter(other); });
}
void ContactDispatch::TriggerExit(GameObject& receiver, Collider* other) {
    ForEachComponent(receiver, [other](Component* c) { c->OnTriggerExit(other); });
}
void ContactDispatch::CollisionEnter(GameObject& receiver, const Collision& collision) {
    ForEachComponent(receiver, [&collision](Component* c) { c->OnCollisionEnter(collision); });
}
void ContactDispatch::CollisionExit(GameObject& receiver, const Collision& collision) {
    ForEachComponent(receiver, [&collision](Component* c) { c->OnCollisionExit(collision); });
}

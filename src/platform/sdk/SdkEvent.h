#pragma once
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/scene/Handle.h"

// An event of an outside service with a list of subscribers. The game never unsubscribes: a subscriber
// that belongs to an object passes that object's handle, and once the object is gone its handler is
// skipped (and forgotten). Subscribers without an owner are always called. Invoke runs on the main thread
// from a service's Tick; handlers added while it runs are called from the next Invoke on.
template <typename... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(Handler handler) { _subscribers.push_back({std::move(handler), std::nullopt}); }
    void Subscribe(ObjectHandle owner, Handler handler) { _subscribers.push_back({std::move(handler), owner}); }

    void Invoke(Args... args) {
        std::erase_if(_subscribers, [](const Subscriber& s) { return s.owner && !s.owner->alive(); });
        // A copy, so a handler may subscribe (or destroy an owner) without disturbing this round.
        const std::vector<Subscriber> round = _subscribers;
        for (const Subscriber& s : round) {
            if (s.owner && !s.owner->alive()) continue;
            if (s.handler) s.handler(args...);
        }
    }

    size_t SubscriberCount() const { return _subscribers.size(); }

private:
    struct Subscriber {
        Handler handler;
        std::optional<ObjectHandle> owner;  // nullopt: lives as long as the service
    };
    std::vector<Subscriber> _subscribers;
};

#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

class PushWall;
class StringCharacter;

// The side of a push wall the runner presses against: a trigger volume on the wall's object. While the
// running runner touches it and the wall is on the push wall layer, every frame is a frame of pushing
// (PushWall::DecressAmount): the runner's forward travel is paused and its follower moves with the wall
// as the wall slides, so the runner stays against it. When the wall is gone, or the runner leaves the
// volume, the runner runs on.
class PushZone final : public Behaviour {
public:
    Ref<PushWall> wall;  // scene: the wall pushed, on the same object

    bool pushing() const { return _pushing; }

protected:
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    void Update() override;
    void OnDisable() override;

private:
    static StringCharacter* RunnerOf(Collider* other);
    void Release();

    Ref<StringCharacter> _runner;
    int _contacts = 0;      // the runner's volumes inside the zone
    bool _pushing = false;  // this zone paused the runner
};

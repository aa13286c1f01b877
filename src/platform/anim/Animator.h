#pragma once
#include "platform/scene/Behaviour.h"
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };

// A procedural clip: a length in seconds, whether it loops, events at set times, and a pose function the
// owner supplies (it moves the figure's bones for a normalized time and a blend weight).
struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = true;
    struct Event {
        float time = 0.0f;  // seconds into the clip
        std::function<void()> call;
    };
    std::vector<Event> events;
    std::function<void(float normalizedTime, float weight)> pose;
};

// Named parameters, named states and transitions on those parameters, as the game's code drives them
// ("Blend", "isGrounded", "Full Body", "Sliding", …). Parameters that were never declared are created
// on first use, so game code and scene data can't disagree about a name and crash.
class Animator final : public Behaviour {
public:
    enum class ParamType { Float, Int, Bool, Trigger };
    struct Transition {
        std::string to;
        std::string parameter;     // a bool or trigger that must be set, empty = on exit time
        bool value = true;         // the bool's value that takes it
        float exitTime = -1.0f;    // normalized time after which it may take; -1 = any time
        mutable int parameterIndex = -1;  // where its parameter was last found among the animator's
    };
    struct State {
        std::string name;
        AnimationClip clip;
        float speed = 1.0f;
        std::vector<Transition> transitions;
    };

    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool applyRootMotion = false;
    float speed = 1.0f;

    void AddParameter(std::string_view name, ParamType type);
    void AddState(State state);
    // Any-state transitions: checked from every state.
    void AddAnyStateTransition(Transition t) { _anyState.push_back(std::move(t)); }

    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int v);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool v);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const { return Find(name) != nullptr; }

    // Starts a state from its beginning (normalizedTime 0..1 to start elsewhere).
    void Play(std::string_view state, float normalizedTime = 0.0f);
    const std::string& currentState() const;
    float normalizedTime() const;  // of the current state, looping clips keep growing past 1
    bool IsInState(std::string_view name) const { return currentState() == name; }
    // Length in seconds of the first state's clip (0 with no states).
    float firstClipLength() const { return _states.empty() ? 0.0f : _states.front().clip.length; }

    // Advances the clock by dt; called by the animator itself in the step its update mode names.
    void Step(float dt);

protected:
    void Update() override;
    void FixedUpdate() override;

private:
    struct Param {
        std::string name;
        ParamType type = ParamType::Float;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    Param* Find(std::string_view name);
    const Param* Find(std::string_view name) const;
    Param& Get(std::string_view name, ParamType type);
    State* FindState(std::string_view name);
    void CheckTransitions();
    void FireEvents(float fromSeconds, float toSeconds);

    Param* ParameterOf(const Transition& t);
    std::vector<Param> _params;
    std::vector<State> _states;
    std::vector<Transition> _anyState;
    int _current = -1;
    float _time = 0.0f;  // seconds in the current state
};

/*
 * Runs a small state machine over procedural clips. A Step advances the current state's clock,
 * fires the events passed on the way, poses the figure and then looks for a transition. SetBool
 * and SetTrigger look for one at once as well, so the state can also change between steps or
 * inside an event's callback. The current state is an index into _states, -1 until one is added,
 * and a check takes at most one transition.
 */
#include "Animator.h"
#include "platform/time/Time.h"
#include <cmath>

static const std::string kNoState;

Animator::Param* Animator::Find(std::string_view name) {
    for (Param& p : _params) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

const Animator::Param* Animator::Find(std::string_view name) const {
    for (const Param& p : _params) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// The type counts only when the parameter is created here; an existing one keeps its own. The
// reference holds until the next parameter is added, since the vector may then move.
Animator::Param& Animator::Get(std::string_view name, ParamType type) {
    if (Param* p = Find(name)) return *p;
    _params.push_back(Param{std::string(name), type});
    return _params.back();
}

// The assignment matters for a parameter that a setter created earlier with another type: it is
// retyped and keeps its values.
void Animator::AddParameter(std::string_view name, ParamType type) { Get(name, type).type = type; }

void Animator::AddState(State state) {
    _states.push_back(std::move(state));
    if (_current < 0) _current = 0;
}

void Animator::SetFloat(std::string_view name, float v) { Get(name, ParamType::Float).f = v; }
float Animator::GetFloat(std::string_view name) const {
    const Param* p = Find(name);
    return p != nullptr ? p->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int v) { Get(name, ParamType::Int).i = v; }
int Animator::GetInteger(std::string_view name) const {
    const Param* p = Find(name);
    return p != nullptr ? p->i : 0;
}
void Animator::SetBool(std::string_view name, bool v) {
    Get(name, ParamType::Bool).b = v;
    CheckTransitions();
}
bool Animator::GetBool(std::string_view name) const {
    const Param* p = Find(name);
    return p != nullptr && p->b;
}
void Animator::SetTrigger(std::string_view name) {
    // The trigger stays set until a transition on it is taken or ResetTrigger clears it, so it can
    // wait for an exit time.
    Get(name, ParamType::Trigger).b = true;
    CheckTransitions();
}
void Animator::ResetTrigger(std::string_view name) { Get(name, ParamType::Trigger).b = false; }

Animator::State* Animator::FindState(std::string_view name) {
    for (State& s : _states) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    for (size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == state) {
            _current = static_cast<int>(i);
            // The clock is in seconds: 0.5 of a 2-second clip starts at 1. An unknown state name
            // leaves both state and clock as they were.
            _time = normalizedTime * _states[i].clip.length;
            return;
        }
    }
}

const std::string& Animator::currentState() const {
    return _current >= 0 ? _states[static_cast<size_t>(_current)].name : kNoState;
}

float Animator::normalizedTime() const {
    if (_current < 0) return 0.0f;
    const float len = _states[static_cast<size_t>(_current)].clip.length;
    return len > 0.0f ? _time / len : 0.0f;
}

// A transition's parameter, found by name once and then by the place it was found at: parameters are
// only ever added, so the place holds (the name is checked, for a transition copied from elsewhere).
Animator::Param* Animator::ParameterOf(const Transition& t) {
    const auto at = static_cast<size_t>(t.parameterIndex);
    if (t.parameterIndex >= 0 && at < _params.size() && _params[at].name == t.parameter) return &_params[at];
    Param* p = Find(t.parameter);
    t.parameterIndex = p != nullptr ? static_cast<int>(p - _params.data()) : -1;
    return p;
}

void Animator::CheckTransitions() {
    if (_current < 0) return;
    auto takes = [this](const Transition& t) {
        if (t.exitTime >= 0.0f && normalizedTime() < t.exitTime) return false;
        // Without a parameter only the exit time can allow the transition; with neither it is not
        // taken, or it would go at every check.
        if (t.parameter.empty()) return t.exitTime >= 0.0f;
        Param* p = ParameterOf(t);
        if (p == nullptr) return false;
        if (p->type == ParamType::Trigger) return p->b;
        return p->b == t.value;
    };
    auto take = [this](const Transition& t) {
        // The trigger is used up here, so one SetTrigger call pays for one transition.
        if (Param* p = ParameterOf(t); p != nullptr && p->type == ParamType::Trigger) p->b = false;
        Play(t.to);
    };
    for (const Transition& t : _anyState) {
        // Any-state transitions come before the state's own. One leading to the current state is
        // skipped, or a bool that stays set would restart that state at every check.
        if (t.to != currentState() && takes(t)) {
            take(t);
            return;
        }
    }
    const State& s = _states[static_cast<size_t>(_current)];
    for (const Transition& t : s.transitions) {
        if (takes(t)) {
            take(t);  // Play only moves the current state: the transition it reads stays where it is
            return;
        }
    }
}

void Animator::FireEvents(float fromSeconds, float toSeconds) {
    if (_current < 0) return;
    State& s = _states[static_cast<size_t>(_current)];
    const float len = s.clip.length;
    if (len <= 0.0f || s.clip.events.empty()) return;
    for (const AnimationClip::Event& e : s.clip.events) {
        // Each pass of a looping clip fires its events once.
        const float start = s.clip.loop ? std::floor(fromSeconds / len) : 0.0f;
        const float end = s.clip.loop ? std::floor(toSeconds / len) : 0.0f;
        for (float k = start; k <= end; k += 1.0f) {
            const float at = k * len + e.time;
            // The start is excluded and the end included, so steps that meet at an event's time
            // fire it once. For a 1-second loop with an event at 0.25, a step from 0.9 to 1.3
            // tries 0.25 and 1.25 and fires the second. A callback may change the state, but the
            // old clip's remaining events still fire.
            if (at > fromSeconds && at <= toSeconds && e.call) e.call();
        }
    }
}

void Animator::Step(float dt) {
    if (_current < 0) return;
    const int stateBefore = _current;
    State& s = _states[static_cast<size_t>(_current)];
    const float from = _time;
    _time += dt * speed * s.speed;
    // A clip that does not loop stays at its end, where normalizedTime is 1 and later steps cover
    // no time, so its events do not repeat.
    if (!s.clip.loop && _time > s.clip.length) _time = s.clip.length;
    FireEvents(from, _time);
    // If a callback switched states, the new one is not posed until the next step. The state is
    // fetched again by index because a callback may also have added states and moved the vector.
    if (_current == stateBefore) {
        State& now = _states[static_cast<size_t>(_current)];
        if (now.clip.pose) now.clip.pose(normalizedTime(), 1.0f);
    }
    CheckTransitions();
}

void Animator::Update() {
    if (updateMode == AnimatorUpdateMode::AnimatePhysics) return;
    Step(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::FixedUpdate() {
    if (updateMode != AnimatorUpdateMode::AnimatePhysics) return;
    Step(Time::fixedDeltaTime());
}

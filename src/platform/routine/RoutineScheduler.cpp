#include "RoutineScheduler.h"
#include <algorithm>

namespace {
// The pass counter: a wait made during pass N is first checked in pass N + 1, so a routine never
// runs twice in one pass and a zero-second wait still lasts until the next frame.
uint64_t g_pass = 1;
}

RoutineScheduler& RoutineScheduler::Get() {
    // Never destroyed, so no exit handler can take it away from objects that still use it;
    // MainLoop::Shutdown() empties the engine in a fixed order instead.
    static RoutineScheduler& instance = [] () -> RoutineScheduler& {
        auto* s = new RoutineScheduler;
        // Room for the routines a busy level runs at once (hazard cycles, parts tearing): starting
        // one mid-run then never grows the lists.
        s->_records.reserve(kRoom);
        s->_dead.reserve(kRoom);
        return *s;
    }();
    return instance;
}

RoutineHandle RoutineScheduler::Start(const void* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto rec = std::make_unique<RoutineRecord>();
    rec->id = _nextId++;
    rec->owner = owner;
    rec->root = routine.release();
    rec->root.promise().record = rec.get();
    rec->leaf = rec->root;
    RoutineRecord& r = *rec;
    _records.push_back(std::move(rec));
    Resume(r);
    return RoutineHandle{r.id};
}

void RoutineScheduler::Resume(RoutineRecord& r) {
    if (r.finished) return;
    r.wait = RoutineWait::None;
    ++_depth;
    r.leaf.resume();
    --_depth;
    if (r.root.done()) r.finished = true;
    if (r.finished) _needsCompact = true;
    if (_depth == 0 && _needsCompact) Compact();
}

void RoutineScheduler::Suspend(Routine::Handle leaf, RoutineWait wait, double resumeAt) {
    RoutineRecord* r = leaf.promise().record;
    if (r == nullptr) return;
    r->leaf = leaf;
    r->wait = wait;
    r->resumeAt = resumeAt;
    r->until = nullptr;
    if (wait == RoutineWait::NextFrame || wait == RoutineWait::FixedStep || wait == RoutineWait::EndOfFrame) {
        r->resumeAt = static_cast<double>(g_pass);
    }
}

void RoutineScheduler::SuspendUntil(Routine::Handle leaf, std::function<bool()> condition) {
    RoutineRecord* r = leaf.promise().record;
    if (r == nullptr) return;
    r->leaf = leaf;
    r->wait = RoutineWait::Until;
    r->until = std::move(condition);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& r : _records) {
        if (r->id == handle.id && !r->finished) {
            r->finished = true;
            _needsCompact = true;
        }
    }
    if (_depth == 0 && _needsCompact) Compact();
}

void RoutineScheduler::StopAll(const void* owner) {
    for (auto& r : _records) {
        if (r->owner == owner && !r->finished) {
            r->finished = true;
            _needsCompact = true;
        }
    }
    if (_depth == 0 && _needsCompact) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.id == 0) return false;
    for (const auto& r : _records) {
        if (r->id == handle.id) return !r->finished;
    }
    return false;
}

void RoutineScheduler::Clear() {
    for (auto& r : _records) r->finished = true;
    _needsCompact = true;
    if (_depth == 0) Compact();
}

size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(_records.begin(), _records.end(), [](const auto& r) { return !r->finished; }));
}

void RoutineScheduler::Compact() {
    if (_compacting) {
        _needsCompact = true;  // seen again when this pass ends
        return;
    }
    _compacting = true;
    _needsCompact = false;
    // Destroying a frame may run destructors that stop other routines; collect first, then destroy.
    // The live records keep their order.
    _dead.clear();
    size_t kept = 0;
    for (size_t i = 0; i < _records.size(); ++i) {
        if (_records[i]->finished) {
            _dead.push_back(std::move(_records[i]));
        } else {
            if (kept != i) _records[kept] = std::move(_records[i]);
            ++kept;
        }
    }
    _records.resize(kept);
    for (auto& r : _dead) {
        if (r->root) r->root.destroy();
        r->root = {};
    }
    _dead.clear();
    _compacting = false;
}

void RoutineScheduler::RunKind(RoutineWait kind, double scaledTime, double realTime) {
    const uint64_t pass = g_pass++;
    ++_depth;
    const size_t n = _records.size();
    for (size_t i = 0; i < n && i < _records.size(); ++i) {
        RoutineRecord& r = *_records[i];
        if (r.finished) continue;
        bool wake = false;
        switch (r.wait) {
            case RoutineWait::NextFrame:
                wake = kind == RoutineWait::NextFrame && r.resumeAt <= static_cast<double>(pass);
                break;
            case RoutineWait::Seconds:
                wake = kind == RoutineWait::NextFrame && scaledTime >= r.resumeAt;
                break;
            case RoutineWait::RealSeconds:
                wake = kind == RoutineWait::NextFrame && realTime >= r.resumeAt;
                break;
            case RoutineWait::Until:
                wake = kind == RoutineWait::NextFrame && r.until && r.until();
                break;
            case RoutineWait::FixedStep:
                wake = kind == RoutineWait::FixedStep && r.resumeAt <= static_cast<double>(pass);
                break;
            case RoutineWait::EndOfFrame:
                wake = kind == RoutineWait::EndOfFrame && r.resumeAt <= static_cast<double>(pass);
                break;
            case RoutineWait::None:
                break;
        }
        if (wake) Resume(r);
    }
    --_depth;
    if (_depth == 0 && _needsCompact) Compact();
}

void RoutineScheduler::RunFrame(double scaledTime, double realTime) { RunKind(RoutineWait::NextFrame, scaledTime, realTime); }
void RoutineScheduler::RunFixedStep() { RunKind(RoutineWait::FixedStep, 0.0, 0.0); }
void RoutineScheduler::RunEndOfFrame() { RunKind(RoutineWait::EndOfFrame, 0.0, 0.0); }

/*
 * Keeps the registry of object kinds that level files name, filled by each subsystem's Register
 * call on first use and searched linearly by name.
 */
#include "LevelKinds.h"
#include "FinishKinds.h"
#include "HazardKinds.h"
#include "MovingHazardKinds.h"
#include "PickupKinds.h"
#include "PowerUpKinds.h"
#include "SwingKinds.h"
#include "TrackKinds.h"
#include "platform/spline/SplineComputer.h"
#include <algorithm>
#include <cmath>

// Percents are fractions of the path: 0.25 to 0.5 on a 200-unit path gives 50. The order of the
// two does not matter.
float KindCheckContext::Units(double fromPercent, double toPercent) const {
    return static_cast<float>(std::abs(toPercent - fromPercent)) * pathLength;
}

const SettingSpec* LevelKind::FindSetting(std::string_view setting) const {
    for (const SettingSpec& s : settings) {
        if (s.name == setting) return &s;
    }
    return nullptr;
}

LevelKinds& LevelKinds::Game() {
    static LevelKinds kinds = [] {
        LevelKinds k;
        // One line per subsystem that brings kinds.
        TrackKinds::Register(k);
        PickupKinds::Register(k);
        FinishKinds::Register(k);
        HazardKinds::Register(k);
        MovingHazardKinds::Register(k);
        PowerUpKinds::Register(k);
        SwingKinds::Register(k);
        return k;
    }();
    return kinds;
}

void LevelKinds::Add(LevelKind kind) {
    // Names stay unique because a match is overwritten in place, so of two registrations the later
    // one wins.
    for (LevelKind& k : _kinds) {
        if (k.name == kind.name) {
            k = std::move(kind);
            return;
        }
    }
    // Growing the vector can move the kinds in memory, so a pointer from an earlier Find must not
    // be kept across an Add.
    _kinds.push_back(std::move(kind));
}

const LevelKind* LevelKinds::Find(std::string_view name) const {
    for (const LevelKind& k : _kinds) {
        if (k.name == name) return &k;
    }
    return nullptr;
}

std::vector<std::string> LevelKinds::Names() const {
    std::vector<std::string> names;
    for (const LevelKind& k : _kinds) names.push_back(k.name);
    std::sort(names.begin(), names.end());
    return names;
}

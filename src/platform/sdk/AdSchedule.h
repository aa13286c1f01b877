#pragma once
#include <vector>

// The publisher's per-level schedule of one ad placement, by one-based level number. A level is scheduled
// when it is in `levels`, or when a repeating rule is set (every > 0) and the level is `from`, from +
// every, from + 2·every, … up to `until` (0 = no end). The default schedules nothing.
struct AdSchedule {
    int from = 1;
    int every = 0;  // 0: no repeating rule
    int until = 0;  // last level of the repeating rule; 0 = no end
    std::vector<int> levels;

    bool Includes(int oneBasedLevel) const;

    static AdSchedule Never() { return {}; }
    static AdSchedule EveryLevelFrom(int first) { return {first, 1, 0, {}}; }
};

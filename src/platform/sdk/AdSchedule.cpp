/*
 * The explicit list is checked first, so a listed level counts even outside the rule's from–until
 * range.
 */
#include "AdSchedule.h"

#include <algorithm>

bool AdSchedule::Includes(int oneBasedLevel) const {
    if (std::find(levels.begin(), levels.end(), oneBasedLevel) != levels.end()) return true;
    if (every <= 0 || oneBasedLevel < from) return false;
    if (until > 0 && oneBasedLevel > until) return false;
    return (oneBasedLevel - from) % every == 0;
}

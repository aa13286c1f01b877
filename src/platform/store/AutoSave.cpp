#include "AutoSave.h"
#include "PlayerPrefs.h"
#include <cmath>

namespace {
// One second: well under what a player notices losing, and at ~0.3 ms a commit that is 0.02 % of a
// phone's frame budget per second.
double g_interval = 1.0;
double g_lastCommit = 0.0;
bool g_soon = false;
long g_commits = 0;
}  // namespace

void AutoSave::SetInterval(double seconds) { g_interval = std::isnan(seconds) || seconds < 0.0 ? 0.0 : seconds; }

double AutoSave::interval() { return g_interval; }

void AutoSave::CommitSoon() { g_soon = true; }

void AutoSave::EndOfFrame(double realTime) {
    // A clock that went back (a new run in the same process) starts the interval again.
    if (realTime < g_lastCommit) g_lastCommit = realTime;
    if (!g_soon && realTime - g_lastCommit < g_interval) return;
    g_lastCommit = realTime;
    CommitNow();
}

bool AutoSave::CommitNow() {
    g_soon = false;
    ++g_commits;
    return PlayerPrefs::Save();
}

long AutoSave::commits() { return g_commits; }

void AutoSave::Reset() {
    g_lastCommit = 0.0;
    g_soon = false;
}

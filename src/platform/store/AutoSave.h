#pragma once

// Commits the saved progress as the game goes, so that a process killed at any moment (a phone
// reclaiming an app in the background, a crash, a power cut) loses at most the last `interval` seconds
// of play, and never what the game marks as a moment to keep. Works on the store in use
// (PlayerPrefs::Store()). Main thread only.
//
// A commit writes only the keys changed since the last one, in one transaction (about 0.3 ms for a
// level's worth of keys); with nothing changed it costs nothing. At most one commit per interval comes
// from the clock; CommitSoon() and CommitNow() are not rate-limited.
class AutoSave {
public:
    AutoSave() = delete;

    // The longest a change waits for the clock's commit, in seconds of real (unscaled) game time; 0
    // commits at the end of every frame. Negative or NaN values count as 0.
    static void SetInterval(double seconds);
    static double interval();

    // The game reached a moment whose writes must not wait (a level won or lost, a purchase, a reward, a
    // scene loaded): the end of this frame commits whatever the clock says.
    static void CommitSoon();
    // Called at the end of every frame with the real game time in seconds.
    static void EndOfFrame(double realTime);
    // Commits at once: the app is going to the background or being ended. False if the write failed.
    static bool CommitNow();

    // Commits made since the program started (tests, benchmarks).
    static long commits();
    // Forgets the clock and a pending CommitSoon (tests; a fresh run).
    static void Reset();
};

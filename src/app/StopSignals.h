#pragma once

// SIGTERM, SIGINT and SIGHUP (the OS or a shell telling the game to stop) end the game cleanly: the
// handler only notes the signal, the next frame sees it (Game::Frame), the progress is committed and the
// program exits with status 0. Installed before SDL starts, so SDL keeps its own handlers out.
class StopSignals {
public:
    StopSignals() = delete;

    static void Install();
    // The signal received, 0 if none.
    static int Received();
    static const char* Name(int signal);  // "SIGTERM", …
};

// Thrown by Game::Frame once a stop signal has arrived, so that every loop that drives frames ends at
// once; main() catches it, shuts the game down and exits with status 0.
struct StopRequested {
    int signal = 0;
};

#pragma once
#include <functional>
#include <string_view>

// How much a line matters, which decides where it goes.
enum class LogLevel {
    Game,     // the game's own log lines: stderr, and only while Debug::enabled (the publisher's test mode)
    Report,   // what the program was asked to tell: stdout, one line at a time (headless outcomes, scene
              // loads, outside-service events, level checks, frame timings)
    Problem,  // something the player or a developer should fix or know: stderr, after "<programName>: "
};

// Every line the program writes goes through here, so what is said and where it goes is decided in one
// place. Lines end with a newline added here; a line may hold newlines of its own.
class Debug {
public:
    static inline bool enabled = false;                  // Game lines only; the other levels always go out
    static inline std::string_view programName = "skein";  // the prefix of Problem lines

    static void Log(std::string_view line) { Write(LogLevel::Game, line); }
    static void Print(std::string_view line) { Write(LogLevel::Report, line); }
    static void Problem(std::string_view message) { Write(LogLevel::Problem, message); }
    // A problem that can come up again and again (each scene reload, each frame) is said the first time
    // only; false when this very message was said before.
    static bool ProblemOnce(std::string_view message);
    static void Write(LogLevel level, std::string_view line);

    // Tests: lines go to `sink` (Game lines only while enabled, as on the console) instead of the
    // console; an empty sink restores it. ForgetProblems makes every problem new again.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetSink(Sink sink);
    static void ForgetProblems();
};

#pragma once
#include "FrameClock.h"
#include "Options.h"
#include <memory>
#include <string>

class EventLog;
class IStore;

// The running game: its saved progress, outside services and scenes, driven by a front end.
class Game {
public:
    explicit Game(Options options);
    ~Game();

    // Opens the store and the event log, installs the services and registers the scenes. Returns false
    // with `error()` set when the configuration cannot be used.
    bool Boot();
    void LoadFirstScene();
    void Frame(float realDt);
    // Headless: one frame of the length the frame clock gives next (1/60 s unless jittered).
    void Frame() { Frame(NextFrameTime()); }
    float NextFrameTime() { return _clock.Next(); }
    // Ends every scene (MainLoop::Shutdown) and commits saved progress; called on every exit, and by the
    // destructor if nobody did. Once only; true when the progress is on disk (or kept in memory only).
    bool Shutdown();

    // True once the main game scene shows its main menu.
    bool ReachedMainMenu() const;

    const std::string& error() const { return _error; }
    const Options& options() const { return _options; }
    void PrintLine(const std::string& line) const;
private:
    Options _options;
    FrameClock _clock;
    std::unique_ptr<IStore> _store;
    std::unique_ptr<EventLog> _log;
    std::string _error;
    bool _shutDown = false;
    bool _saved = false;
};

#pragma once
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
    // Commits saved progress; called on a clean exit.
    void Shutdown();

    // True once the main game scene shows its main menu.
    bool ReachedMainMenu() const;

    const std::string& error() const { return _error; }
    const Options& options() const { return _options; }
    void PrintLine(const std::string& line) const;
    // assets/levels beside the configuration folder.
    std::string LevelsDir() const;

    // The collision matrix of the game's layers.
    static void ConfigureLayerMatrix();

private:
    // The runner's yarn: the cooked file's when it is there, the computed helix otherwise (said on stderr).
    void InstallRunnerYarn();
    Options _options;
    std::unique_ptr<IStore> _store;
    std::unique_ptr<EventLog> _log;
    std::string _error;
};

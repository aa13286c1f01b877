#pragma once
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The real `skein` program in a child process, as a player's shell or a phone's OS starts it: its
// standard output is read line by line so a test can act at a chosen moment (send a signal right after
// a win), and the way it ended is kept.
class SkeinProcess {
public:
    struct Ended {
        bool exited = false;  // false: killed by `signal`, or still running at the deadline
        int status = -1;      // the exit status when exited
        int signal = 0;
        std::string out, err;
        std::string Describe() const {
            return (exited ? "exit " + std::to_string(status) : "signal " + std::to_string(signal)) + "\nstdout:\n" +
                   out + "\nstderr:\n" + err;
        }
    };

    // Starts skein with `args` and the game's own configuration folder; the audio driver is the silent one.
    explicit SkeinProcess(const std::vector<std::string>& args) {
        int outPipe[2];
        if (pipe(outPipe) != 0) return;
        _errFile = std::filesystem::temp_directory_path() /
                   ("skein-process-" + std::to_string(getpid()) + "-" + std::to_string(Counter()++) + ".err");
        _pid = fork();
        if (_pid == 0) {
            dup2(outPipe[1], STDOUT_FILENO);
            const int err = open(_errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) dup2(err, STDERR_FILENO);
            close(outPipe[0]);
            close(outPipe[1]);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::vector<std::string> all{SKEIN_BINARY};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(SKEIN_BINARY, argv.data());
            _exit(127);
        }
        close(outPipe[1]);
        _out = outPipe[0];
    }
    ~SkeinProcess() {
        if (_pid > 0 && !_reaped) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
        if (_out >= 0) close(_out);
        std::error_code ec;
        std::filesystem::remove(_errFile, ec);
    }
    SkeinProcess(const SkeinProcess&) = delete;
    SkeinProcess& operator=(const SkeinProcess&) = delete;

    bool started() const { return _pid > 0 && _out >= 0; }

    // Reads output until a line contains `text`; false when the program ends or `seconds` pass first.
    bool WaitForLine(const std::string& text, double seconds = 120.0) {
        const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        for (;;) {
            for (size_t end; (end = _pending.find('\n')) != std::string::npos;) {
                const std::string line = _pending.substr(0, end);
                _pending.erase(0, end + 1);
                _ended.out += line + "\n";
                if (line.find(text) != std::string::npos) return true;
            }
            if (!ReadSome(deadline)) return false;
        }
    }

    void Signal(int sig) const { kill(_pid, sig); }

    // Reads the rest of the output and waits for the program to end (killing it at the deadline).
    Ended Wait(double seconds = 240.0) {
        const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (ReadSome(deadline)) {
        }
        _ended.out += _pending;
        _pending.clear();
        int status = 0;
        pid_t done = 0;
        while ((done = waitpid(_pid, &status, WNOHANG)) == 0 && Clock::now() < deadline) {
            poll(nullptr, 0, 5);
        }
        if (done == 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, &status, 0);
            ADD_FAILURE() << "skein did not end within " << seconds << " s";
        }
        _reaped = true;
        _ended.exited = WIFEXITED(status);
        _ended.status = _ended.exited ? WEXITSTATUS(status) : -1;
        _ended.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        _ended.err = ReadFile(_errFile);
        return _ended;
    }

    // Runs skein to its end.
    static Ended Run(const std::vector<std::string>& args, double seconds = 240.0) {
        SkeinProcess p(args);
        EXPECT_TRUE(p.started());
        return p.Wait(seconds);
    }

    // The game's own configuration folder, for --config.
    static std::string ConfigDir() { return (std::filesystem::path(SKEIN_SOURCE_DIR) / "assets" / "config").string(); }

private:
    using Clock = std::chrono::steady_clock;

    static int& Counter() {
        static int n = 0;
        return n;
    }
    static std::string ReadFile(const std::filesystem::path& path) {
        std::string text;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
            std::fclose(f);
        }
        return text;
    }

    // False at the end of the output or the deadline.
    bool ReadSome(Clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{_out, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) return false;
        char buffer[4096];
        const ssize_t n = read(_out, buffer, sizeof buffer);
        if (n <= 0) return false;
        _pending.append(buffer, static_cast<size_t>(n));
        return true;
    }

    pid_t _pid = -1;
    int _out = -1;
    bool _reaped = false;
    std::filesystem::path _errFile;
    std::string _pending;
    Ended _ended;
};

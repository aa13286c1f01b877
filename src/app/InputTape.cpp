/*
 * Keeps pointer and back-key input as a list of changes and moves it to and from a text format.
 * Record appends an entry when the state differs from the last one, and At turns the list back
 * into a state for any frame by holding the latest entry. Save writes what Read parses, and Load
 * is Read on an opened file. Read checks every field strictly and replaces the tape only on
 * success, so a failed load leaves the old tape and the caller's seed as they were.
 */
#include "InputTape.h"
#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <sstream>
#include <string_view>

// Frames must be passed in increasing order: At scans the list on that assumption, and Read
// refuses a tape that breaks it.
void InputTape::Record(int64_t frame, bool down, Vector2 position, bool back) {
    Frame f{frame, down, position, back};
    if (!_frames.empty()) {
        // The copy takes the new frame number so that the comparison sees only the pointer and the
        // back key. A finger held still from frame 10 to 50 leaves one entry, at 10.
        Frame last = _frames.back();
        last.frame = frame;
        if (last == f) return;
    }
    _frames.push_back(f);
}

InputTape::Frame InputTape::At(int64_t frame) const {
    // Before the first entry nothing was fed yet, so the finger is up and the back key released.
    if (_frames.empty() || frame < _frames.front().frame) return Frame{frame, false, {}, false};
    // A question about an earlier frame than the cursor's entry restarts the scan from the front;
    // going forward it carries on from where it stood. With entries at 0, 10 and 25, asking for 12
    // stops at the entry for 10.
    if (_cursor >= _frames.size() || _frames[_cursor].frame > frame) _cursor = 0;
    while (_cursor + 1 < _frames.size() && _frames[_cursor + 1].frame <= frame) ++_cursor;
    Frame f = _frames[_cursor];
    f.frame = frame;
    return f;
}

bool InputTape::Save(const std::string& path, uint64_t seed, std::string& error) const {
    std::ofstream out(path);
    if (!out) {
        error = "cannot write the input tape '" + path + "'";
        return false;
    }
    out << "skein-input 1 seed=" << seed << "\n";
    for (const Frame& f : _frames) {
        out << f.frame << ' ' << (f.down ? 1 : 0) << ' ' << f.position.x << ' ' << f.position.y << ' ' << (f.back ? 1 : 0) << '\n';
    }
    // Flushing pushes buffered text out now, so that a failed write shows in the stream's state
    // before success is reported.
    out.flush();
    if (!out) {
        error = "writing the input tape '" + path + "' failed";
        return false;
    }
    return true;
}

namespace {
// Pointer positions are pixels of the screen the tape was recorded on; no window is larger than this.
constexpr float kMaxPixel = 16384.0f;
constexpr const char* kLineFormat = "\"<frame> <down 0|1> <x> <y> <back 0|1>\"";

bool ReadFlag(std::istringstream& in, bool& out) {
    std::string word;
    if (!(in >> word) || (word != "0" && word != "1")) return false;
    out = word == "1";
    return true;
}

// The whole word must be a number, so "12px" fails on the leftover text. The finite check is
// needed because from_chars also accepts "inf" and "nan".
bool ReadPixel(std::istringstream& in, float& out) {
    std::string word;
    if (!(in >> word)) return false;
    const char* end = word.data() + word.size();
    const auto [stop, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && stop == end && std::isfinite(out) && std::fabs(out) <= kMaxPixel;
}

bool ReadFrame(std::istringstream& in, int64_t& out) {
    std::string word;
    if (!(in >> word)) return false;
    const char* end = word.data() + word.size();
    const auto [stop, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && stop == end && out >= 0;
}
}  // namespace

bool InputTape::Load(const std::string& path, uint64_t& seed, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the input tape '" + path + "'";
        return false;
    }
    return Read(in, path, seed, error);
}

bool InputTape::Read(std::istream& in, const std::string& name, uint64_t& seed, std::string& error) {
    // Returns false so that each check can set the message and leave in one statement.
    const auto fail = [&](int lineNo, const std::string& what) {
        error = name + ": line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    std::string header;
    std::getline(in, header);
    // A tape with CRLF line ends keeps its '\r' after getline, which would otherwise count as part
    // of the seed.
    if (!header.empty() && header.back() == '\r') header.pop_back();
    constexpr std::string_view kHeader = "skein-input 1 seed=";
    if (header.rfind(kHeader, 0) != 0) return fail(1, "not a skein input tape (expected \"skein-input 1 seed=N\")");
    const std::string seedText = header.substr(kHeader.size());
    uint64_t readSeed = 0;
    const char* seedEnd = seedText.data() + seedText.size();
    const auto [seedStop, seedError] = std::from_chars(seedText.data(), seedEnd, readSeed);
    if (seedText.empty() || seedError != std::errc() || seedStop != seedEnd) {
        return fail(1, "the seed '" + seedText + "' is not a whole number from 0 to 18446744073709551615");
    }
    std::vector<Frame> frames;
    std::string line;
    int lineNo = 1;
    // Starts below the lowest valid frame, so a first entry at frame 0 passes the increasing
    // check.
    int64_t previous = -1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::istringstream ls(line);
        Frame f;
        if (!ReadFrame(ls, f.frame)) return fail(lineNo, std::string("the frame must be a whole number of 0 or more; expected ") + kLineFormat);
        if (!ReadFlag(ls, f.down)) return fail(lineNo, std::string("'down' must be 0 or 1; expected ") + kLineFormat);
        if (!ReadPixel(ls, f.position.x) || !ReadPixel(ls, f.position.y)) {
            return fail(lineNo, "x and y must be pixel positions from -16384 to 16384; expected " + std::string(kLineFormat));
        }
        if (!ReadFlag(ls, f.back)) return fail(lineNo, std::string("'back' must be 0 or 1; expected ") + kLineFormat);
        std::string extra;
        if (ls >> extra) return fail(lineNo, "unexpected '" + extra + "' after the five fields; expected " + std::string(kLineFormat));
        if (f.frame <= previous) return fail(lineNo, "frame " + std::to_string(f.frame) + " does not come after frame " + std::to_string(previous) + "; frames must increase");
        previous = f.frame;
        frames.push_back(f);
    }
    // The loop ends at the end of the input and on a read error alike; only the latter sets bad,
    // and a tape cut short that way must not pass as complete.
    if (in.bad()) {
        error = "reading the input tape '" + name + "' failed";
        return false;
    }
    // Nothing changes until the whole tape has been read.
    seed = readSeed;
    _frames = std::move(frames);
    // The old cursor pointed into the replaced list.
    _cursor = 0;
    return true;
}

#include "InputTape.h"
#include <fstream>
#include <sstream>

void InputTape::Record(int64_t frame, bool down, Vector2 position, bool back) {
    Frame f{frame, down, position, back};
    if (!_frames.empty()) {
        Frame last = _frames.back();
        last.frame = frame;
        if (last == f) return;
    }
    _frames.push_back(f);
}

InputTape::Frame InputTape::At(int64_t frame) const {
    if (_frames.empty() || frame < _frames.front().frame) return Frame{frame, false, {}, false};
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
    out.flush();
    if (!out) {
        error = "writing the input tape '" + path + "' failed";
        return false;
    }
    return true;
}

bool InputTape::Load(const std::string& path, uint64_t& seed, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the input tape '" + path + "'";
        return false;
    }
    std::string header;
    std::getline(in, header);
    if (header.rfind("skein-input 1 seed=", 0) != 0) {
        error = path + ": line 1: not a skein input tape (expected \"skein-input 1 seed=N\")";
        return false;
    }
    try {
        seed = std::stoull(header.substr(header.find('=') + 1));
    } catch (const std::exception&) {
        error = path + ": line 1: the seed is not a number";
        return false;
    }
    _frames.clear();
    _cursor = 0;
    std::string line;
    int lineNo = 1;
    int64_t previous = -1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        std::istringstream ls(line);
        Frame f;
        int down = 0, back = 0;
        if (!(ls >> f.frame >> down >> f.position.x >> f.position.y >> back) || f.frame < 0) {
            error = path + ": line " + std::to_string(lineNo) + ": expected \"<frame> <0|1> <x> <y> <0|1>\"";
            return false;
        }
        if (f.frame <= previous) {
            error = path + ": line " + std::to_string(lineNo) + ": frames must increase";
            return false;
        }
        previous = f.frame;
        f.down = down != 0;
        f.back = back != 0;
        _frames.push_back(f);
    }
    return true;
}

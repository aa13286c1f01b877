#include "ContentFile.h"
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {
using nlohmann::json;

// Follows a parse to the place it fails: the path of keys and indices to the value being read. Run only
// after a parse has failed, so the game's normal reads build no second document.
class Locator final : public json::json_sax_t {
public:
    std::string path;  // of the value being read when the parse failed: "themes[0].fog", "bodyColors[3]"
    std::string fault;
    bool tooLarge = false;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& k) override {
        _frames.back().key = k;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) override {
        for (const Frame& f : _frames) path += f.array ? "[" + std::to_string(f.next) + "]" : (path.empty() ? "" : ".") + f.key;
        tooLarge = e.id == 406;
        if (tooLarge) {
            fault = "is " + token + ", too large a number: numbers must lie within ±3.4e38";
        } else {
            fault = e.what();
            if (const size_t end = fault.find("] "); fault.starts_with("[json.exception") && end != std::string::npos) {
                fault = fault.substr(end + 2);
            }
        }
        return false;
    }

private:
    struct Frame {
        bool array = false;
        std::string key;  // objects: the key of the value being read
        size_t next = 0;  // arrays: the index of the value being read
    };
    bool Value() {
        if (!_frames.empty() && _frames.back().array) ++_frames.back().next;
        return true;
    }
    bool Open(bool array) {
        _frames.push_back({array, {}, 0});
        return true;
    }
    bool Close() {
        _frames.pop_back();
        return Value();
    }
    std::vector<Frame> _frames;
};
}  // namespace

std::string ContentFile::Label(const std::filesystem::path& path) {
    const auto folder = path.parent_path().filename();
    return folder.empty() ? path.filename().string() : (folder / path.filename()).generic_string();
}

std::string ContentFile::ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    if (!in || std::filesystem::is_directory(path, ec)) {
        throw ConfigError({Label(path), "", "", "cannot be read (" + path.string() + ")"});
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

json ContentFile::Parse(const std::string& text, const std::string& label) {
    try {
        return json::parse(text);
    } catch (const json::exception&) {
    }
    Locator where;
    json::sax_parse(text, &where);
    if (where.tooLarge) {
        // As ConfigSection names a value: the object holding it as the element, the rest as the field.
        const size_t dot = where.path.rfind('.');
        std::string element = dot == std::string::npos ? "" : where.path.substr(0, dot);
        std::string field = dot == std::string::npos ? where.path : where.path.substr(dot + 1);
        const std::string message = "'" + field + "' " + where.fault;
        throw ConfigError({label, std::move(element), std::move(field), message});
    }
    const std::string at = where.path.empty() ? "" : " (at " + where.path + ")";
    throw ConfigError({label, "", where.path, "not valid JSON" + at + ": " + where.fault});
}

bool ContentFile::Parse(const std::string& text, const std::string& label, json& out, ContentProblems& problems) {
    try {
        out = Parse(text, label);
        return true;
    } catch (const ConfigError& e) {
        problems.push_back(e.problem());
        return false;
    }
}

json ContentFile::Load(const std::filesystem::path& path) { return Parse(ReadText(path), Label(path)); }

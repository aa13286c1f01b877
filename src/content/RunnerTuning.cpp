#include "RunnerTuning.h"
#include "RunnerTemplate.h"
#include "StartupConfig.h"
#include "platform/math/Format.h"
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {
using nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw ConfigError(where + ": " + what); }

float ReadFloat(const json& v, const std::string& where, float min, bool minExclusive) {
    if (!v.is_number()) Fail(where, "must be a number");
    const float x = v.get<float>();
    if (minExclusive ? x <= min : x < min) {
        Fail(where, std::string("must be ") + (minExclusive ? "above " : "at least ") + Format::General(min));
    }
    return x;
}

int ReadInt(const json& v, const std::string& where, int min, int max) {
    if (!v.is_number_integer()) Fail(where, "must be a whole number");
    const int x = v.get<int>();
    if (x < min || x > max) Fail(where, "must be from " + std::to_string(min) + " to " + std::to_string(max));
    return x;
}

bool ReadBool(const json& v, const std::string& where) {
    if (!v.is_boolean()) Fail(where, "must be true or false");
    return v.get<bool>();
}

// "#rrggbb" or [r, g, b] / [r, g, b, a] with channels 0–1.
Color ReadColor(const json& v, const std::string& where) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s.size() == 7 && s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            const unsigned long rgb = std::stoul(s.substr(1), nullptr, 16);
            return Color::FromBytes(static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                                    static_cast<int>(rgb & 0xff));
        }
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float c[4] = {0, 0, 0, 1};
        bool ok = true;
        for (size_t i = 0; i < v.size(); ++i) {
            ok = ok && v[i].is_number() && v[i].get<double>() >= 0.0 && v[i].get<double>() <= 1.0;
            if (ok) c[i] = v[i].get<float>();
        }
        if (ok) return {c[0], c[1], c[2], c[3]};
    }
    Fail(where, "must be a colour: \"#rrggbb\" or [r, g, b] with channels from 0 to 1");
}

int ReadPartIndex(const json& v, const std::string& where) {
    return ReadInt(v, where, 0, RunnerTuning::kPartCount - 1);
}

std::vector<int> ReadIndexList(const json& v, const std::string& where) {
    if (!v.is_array()) Fail(where, "must be a list of part indices");
    std::vector<int> out;
    for (size_t i = 0; i < v.size(); ++i) out.push_back(ReadPartIndex(v[i], where + "[" + std::to_string(i) + "]"));
    return out;
}

// A tier: a list of groups, each a list of part indices ([[0], [2, 3]]).
std::vector<std::vector<int>> ReadGroups(const json& v, const std::string& where) {
    if (!v.is_array()) Fail(where, "must be a list of groups, each a list of part indices ([[0], [2, 3]])");
    std::vector<std::vector<int>> out;
    for (size_t i = 0; i < v.size(); ++i) out.push_back(ReadIndexList(v[i], where + "[" + std::to_string(i) + "]"));
    return out;
}

bool IsNote(const std::string& key) { return !key.empty() && key[0] == '_'; }

void ReadPart(const json& v, const std::string& where, RunnerTuning::Part& part) {
    if (!v.is_object()) Fail(where, "must be an object");
    for (const auto& [key, value] : v.items()) {
        if (IsNote(key)) continue;
        const std::string at = where + "." + key;
        if (key == "limb") {
            if (!value.is_string()) Fail(at, "must be a limb name");
            part.limb = value.get<std::string>();
            const auto& limbs = RunnerLimbNames();
            if (std::find(limbs.begin(), limbs.end(), part.limb) == limbs.end()) {
                std::string known;
                for (const char* name : limbs) known += std::string(known.empty() ? "" : ", ") + name;
                Fail(at, "\"" + part.limb + "\" is not a limb of the figure (" + known + ")");
            }
        } else if (key == "listenerId") {
            part.listenerId = ReadInt(value, at, 0, 1 << 30);
        } else if (key == "hasBone") {
            part.hasBone = ReadBool(value, at);
        } else if (key == "isHead") {
            part.isHead = ReadBool(value, at);
        } else if (key == "shouldEmit") {
            part.shouldEmit = ReadBool(value, at);
        } else if (key == "firstTier") {
            part.firstTier = ReadGroups(value, at);
        } else if (key == "secondTier") {
            part.secondTier = ReadGroups(value, at);
        } else if (key == "finalTier") {
            part.finalTier = ReadGroups(value, at);
        } else if (key == "dependency") {
            part.dependency = ReadIndexList(value, at);
        } else {
            Fail(at, "is not a setting of a part (limb, listenerId, hasBone, isHead, shouldEmit, firstTier, "
                     "secondTier, finalTier, dependency)");
        }
    }
}

void CheckWhole(const RunnerTuning& t, const std::string& source) {
    if (static_cast<int>(t.bodyColors.size()) < std::max(t.octavesCount, 8)) {
        Fail(source + ": 'bodyColors'", "needs at least 8 colours (and at least octavesCount); it has " +
                                            std::to_string(t.bodyColors.size()));
    }
    std::array<int, RunnerTuning::kPartCount> limbUses{}, grouped{};
    const auto& limbs = RunnerLimbNames();
    for (size_t i = 0; i < t.parts.size(); ++i) {
        const auto it = std::find(limbs.begin(), limbs.end(), t.parts[i].limb);
        if (it == limbs.end()) Fail(source + ": 'parts'[" + std::to_string(i) + "]", "needs a 'limb'");
        if (++limbUses[static_cast<size_t>(it - limbs.begin())] > 1) {
            Fail(source + ": 'parts'[" + std::to_string(i) + "].limb", "\"" + t.parts[i].limb + "\" carries another part already");
        }
    }
    for (const auto& group : t.partsGroups) {
        for (int index : group) {
            if (++grouped[static_cast<size_t>(index)] > 1) {
                Fail(source + ": 'partsGroups'", "part " + std::to_string(index) + " is in more than one group");
            }
        }
    }
    for (int i = 0; i < RunnerTuning::kPartCount; ++i) {
        if (grouped[static_cast<size_t>(i)] == 0) {
            Fail(source + ": 'partsGroups'", "part " + std::to_string(i) + " is in no group (a part outside every group never empties in the final roll)");
        }
    }
}
}  // namespace

RunnerTuning RunnerTuning::FromJsonText(const std::string& text, const std::string& sourceName) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        throw ConfigError(sourceName + ": not valid JSON: " + e.what());
    }
    if (!j.is_object()) throw ConfigError(sourceName + ": the top level must be an object");

    RunnerTuning t;
    for (const auto& [key, value] : j.items()) {
        if (IsNote(key)) continue;
        const std::string where = sourceName + ": '" + key + "'";
        if (key == "maxScaleReachingTime") {
            t.maxScaleReachingTime = ReadFloat(value, where, 0.0f, true);
        } else if (key == "maxScale") {
            t.maxScale = ReadFloat(value, where, 0.0f, false);
        } else if (key == "movementDamp") {
            t.movementDamp = ReadFloat(value, where, 0.0f, true);
        } else if (key == "health") {
            t.health = ReadFloat(value, where, 0.0f, true);
        } else if (key == "shouldDie") {
            t.shouldDie = ReadBool(value, where);
        } else if (key == "emissionRate") {
            t.emissionRate = ReadFloat(value, where, 0.0f, true);
        } else if (key == "maxSplinePoints") {
            t.maxSplinePoints = ReadInt(value, where, 2, 1000);
        } else if (key == "windingsPerUnit") {
            t.windingsPerUnit = ReadFloat(value, where, 0.0f, true);
        } else if (key == "octavesCount") {
            t.octavesCount = ReadInt(value, where, 2, 8);
        } else if (key == "bodyColors") {
            if (!value.is_array()) Fail(where, "must be a list of colours, bottom of the body first");
            t.bodyColors.clear();
            for (size_t i = 0; i < value.size(); ++i) t.bodyColors.push_back(ReadColor(value[i], where + "[" + std::to_string(i) + "]"));
        } else if (key == "boneColor") {
            t.boneColor = ReadColor(value, where);
        } else if (key == "parts") {
            if (!value.is_array() || value.size() != static_cast<size_t>(kPartCount)) {
                Fail(where, "must list exactly 11 parts, index 0 (bottom) to 10 (the head)");
            }
            for (size_t i = 0; i < value.size(); ++i) ReadPart(value[i], sourceName + ": 'parts'[" + std::to_string(i) + "]", t.parts[i]);
        } else if (key == "partsGroups") {
            t.partsGroups = ReadGroups(value, where);
        } else {
            Fail(where, "is not a runner setting (a note's key starts with '_')");
        }
    }
    CheckWhole(t, sourceName);
    return t;
}

RunnerTuning RunnerTuning::LoadFromFolder(const std::filesystem::path& configFolder) {
    const auto file = configFolder / "runner.json";
    std::ifstream in(file);
    if (!in) throw ConfigError(file.string() + ": cannot be read (is --config pointing at the assets/config folder?)");
    std::stringstream ss;
    ss << in.rdbuf();
    return FromJsonText(ss.str(), file.string());
}

namespace {
RunnerTuning& InstalledTuning() {
    static RunnerTuning tuning;
    return tuning;
}
}  // namespace

const RunnerTuning& RunnerTuning::Installed() { return InstalledTuning(); }

void RunnerTuning::Install(RunnerTuning tuning) { InstalledTuning() = std::move(tuning); }

std::vector<Color> RunnerTuning::DefaultBodyColors() {
    return {Color::FromBytes(40, 96, 214),  Color::FromBytes(52, 112, 228), Color::FromBytes(64, 128, 240),
            Color::FromBytes(78, 144, 250), Color::FromBytes(96, 160, 255), Color::FromBytes(116, 176, 255),
            Color::FromBytes(138, 192, 255), Color::FromBytes(160, 208, 255)};
}

std::array<RunnerTuning::Part, RunnerTuning::kPartCount> RunnerTuning::DefaultParts() {
    using Tier = std::vector<std::vector<int>>;
    const std::vector<int> legs{0, 1, 2, 3}, arms{6, 7, 8, 9};
    const auto part = [](const char* limb, int id, Tier first, Tier second, Tier final, std::vector<int> dependency) {
        Part p;
        p.limb = limb;
        p.listenerId = id;
        p.firstTier = std::move(first);
        p.secondTier = std::move(second);
        p.finalTier = std::move(final);
        p.dependency = std::move(dependency);
        return p;
    };
    std::array<Part, kPartCount> parts{
        part("Shin.L", 1000, {{0}}, {{2}}, {{4}}, legs),
        part("Shin.R", 1000, {{1}}, {{3}}, {{4}}, legs),
        part("Thigh.L", 1001, {{2}}, {{0}}, {{4}}, legs),
        part("Thigh.R", 1001, {{3}}, {{1}}, {{4}}, legs),
        part("Pelvis", 1002, {{4}}, {{2}, {3}}, {{5}}, legs),
        part("Torso", 1003, {{5}}, {{8}, {9}}, {{10}}, arms),
        part("Forearm.L", 1004, {{6}}, {{8}}, {{5}}, arms),
        part("Forearm.R", 1004, {{7}}, {{9}}, {{5}}, arms),
        part("UpperArm.L", 1005, {{8}}, {{6}}, {{5}}, arms),
        part("UpperArm.R", 1005, {{9}}, {{7}}, {{5}}, arms),
        part("Head", 1006, {{10}}, {{5}}, {{4}}, legs),
    };
    parts[10].isHead = true;
    return parts;
}

std::vector<std::vector<int>> RunnerTuning::DefaultGroups() { return {{10}, {8, 9}, {6, 7}, {5}, {4}, {2, 3}, {0, 1}}; }

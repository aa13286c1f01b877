#include "CameraTuning.h"
#include "StartupConfig.h"
#include "platform/math/Format.h"
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {
using nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw ConfigError(where + ": " + what); }

bool IsNote(const std::string& key) { return !key.empty() && key[0] == '_'; }

float ReadFloat(const json& v, const std::string& where, float min, float max) {
    if (!v.is_number()) Fail(where, "must be a number");
    const float x = v.get<float>();
    if (x < min || x > max) Fail(where, "must be from " + Format::General(min) + " to " + Format::General(max));
    return x;
}

Vector3 ReadVector(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        Fail(where, "must be three numbers [x, y, z]");
    }
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

CameraTuning::View ReadView(const json& v, const std::string& where) {
    if (!v.is_object()) Fail(where, "must be an object with 'position', 'euler' and 'fieldOfView'");
    CameraTuning::View view;
    bool hasPosition = false, hasEuler = false, hasFov = false;
    for (const auto& [key, value] : v.items()) {
        if (IsNote(key)) continue;
        const std::string at = where + ".'" + key + "'";
        if (key == "position") {
            view.position = ReadVector(value, at);
            hasPosition = true;
        } else if (key == "euler") {
            view.euler = ReadVector(value, at);
            hasEuler = true;
        } else if (key == "fieldOfView") {
            view.fieldOfView = ReadFloat(value, at, 1.0f, 179.0f);
            hasFov = true;
        } else {
            Fail(at, "is not a camera setting (use 'position', 'euler' or 'fieldOfView')");
        }
    }
    if (!hasPosition || !hasEuler || !hasFov) Fail(where, "needs all of 'position', 'euler' and 'fieldOfView'");
    return view;
}

void ReadActionCameras(const json& v, const std::string& where, std::array<CameraTuning::View, kActionCameraCount>& out) {
    if (!v.is_object()) Fail(where, "must be an object keyed by camera type (\"Running\", \"Moto\", …)");
    std::array<bool, kActionCameraCount> seen{};
    for (const auto& [key, value] : v.items()) {
        if (IsNote(key)) continue;
        int index = -1;
        for (int i = 0; i < kActionCameraCount; ++i) {
            if (key == CameraTuning::ActionCameraName(static_cast<ActionCameraType>(i))) index = i;
        }
        if (index < 0) Fail(where + ".'" + key + "'", "is not a camera type (Running … MotoWheelie)");
        out[static_cast<size_t>(index)] = ReadView(value, where + ".'" + key + "'");
        seen[static_cast<size_t>(index)] = true;
    }
    for (int i = 0; i < kActionCameraCount; ++i) {
        if (!seen[static_cast<size_t>(i)]) {
            Fail(where, std::string("has no '") + CameraTuning::ActionCameraName(static_cast<ActionCameraType>(i)) + "' camera");
        }
    }
}

CameraTuning& InstalledTuning() {
    static CameraTuning tuning;
    return tuning;
}

}  // namespace

const char* CameraTuning::ActionCameraName(ActionCameraType type) {
    static constexpr const char* kNames[kActionCameraCount] = {"Running",       "Climbing",    "Wall",       "Falling",
                                                               "Diveing",       "NotPerfectEnd", "SwingCamera", "RollCamera",
                                                               "FinishRace",    "Moto",        "MotoWheelie"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < kActionCameraCount ? kNames[i] : "?";
}

std::array<CameraTuning::View, kActionCameraCount> CameraTuning::DefaultActionCameras() {
    return {{
        {{0.0f, 4.0f, -10.0f}, {22.0f, 0.0f, 0.0f}, 60.0f},     // Running
        {{0.0f, 2.0f, -12.0f}, {5.0f, 0.0f, 0.0f}, 60.0f},      // Climbing
        {{0.0f, 6.0f, -9.0f}, {32.0f, 0.0f, 0.0f}, 60.0f},      // Wall
        {{0.0f, 8.0f, -6.0f}, {50.0f, 0.0f, 0.0f}, 60.0f},      // Falling
        {{0.0f, 10.0f, -4.0f}, {65.0f, 0.0f, 0.0f}, 60.0f},     // Diveing
        {{4.0f, 2.0f, -8.0f}, {10.0f, -20.0f, 0.0f}, 60.0f},    // NotPerfectEnd
        {{-6.0f, 3.0f, -10.0f}, {15.0f, 25.0f, 0.0f}, 65.0f},   // SwingCamera
        {{0.0f, 5.0f, -13.0f}, {20.0f, 0.0f, 0.0f}, 65.0f},     // RollCamera
        {{5.0f, 1.0f, 6.0f}, {10.0f, -140.0f, 0.0f}, 55.0f},    // FinishRace
        {{0.0f, 3.0f, -11.0f}, {15.0f, 0.0f, 0.0f}, 70.0f},     // Moto
        {{-3.0f, 1.5f, -7.0f}, {8.0f, 20.0f, 0.0f}, 70.0f},     // MotoWheelie
    }};
}

CameraTuning CameraTuning::FromJsonText(const std::string& text, const std::string& sourceName) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        throw ConfigError(sourceName + ": not valid JSON (" + e.what() + ")");
    }
    if (!j.is_object()) throw ConfigError(sourceName + ": the top level must be an object");

    CameraTuning t;
    for (const auto& [key, value] : j.items()) {
        if (IsNote(key)) continue;
        const std::string where = sourceName + ": '" + key + "'";
        if (key == "rigHeight") {
            t.rigHeight = ReadFloat(value, where, -100.0f, 100.0f);
        } else if (key == "mainCamera") {
            t.mainCamera = ReadView(value, where);
        } else if (key == "farClipPlane") {
            t.farClipPlane = ReadFloat(value, where, 120.0f, 100000.0f);
        } else if (key == "actionCameras") {
            ReadActionCameras(value, where, t.actionCameras);
        } else if (key == "wallCamera") {
            t.wallCamera = ReadView(value, where);
        } else if (key == "endCamera") {
            t.endCamera = ReadView(value, where);
        } else if (key == "endLightRotation") {
            t.endLightRotation = ReadVector(value, where);
        } else if (key == "climbLightRot") {
            t.climbLightRot = ReadVector(value, where);
        } else {
            Fail(where, "is not a camera setting (a note's key starts with '_')");
        }
    }
    return t;
}

CameraTuning CameraTuning::LoadFromFolder(const std::filesystem::path& configFolder) {
    const auto file = configFolder / "camera.json";
    std::ifstream in(file);
    if (!in) throw ConfigError(file.string() + ": cannot be read (is --config pointing at the assets/config folder?)");
    std::stringstream ss;
    ss << in.rdbuf();
    return FromJsonText(ss.str(), file.string());
}

const CameraTuning& CameraTuning::Installed() { return InstalledTuning(); }

void CameraTuning::Install(CameraTuning tuning) { InstalledTuning() = std::move(tuning); }

/*
 * Turns camera settings in JSON into a CameraTuning and holds the built-in names and views of the
 * action cameras. FromJsonText starts from a default CameraTuning and overwrites just the fields
 * the text names, so a partial file is valid at the top level. Below that level a part is all or
 * nothing: a view needs its three fields, and actionCameras needs an entry for each type.
 * LoadFromFolder feeds it the text of camera.json.
 */
#include "CameraTuning.h"
#include "ConfigSection.h"
#include "ContentFile.h"
#include <nlohmann/json.hpp>

namespace {
using nlohmann::json;

// Camera positions stay within a few hundred units of the rig; angles are Euler degrees.
constexpr double kMaxOffset = 1000.0;
constexpr double kMaxDegrees = 720.0;

// Reads one complete view. The flags record which fields were present, because a view left partly
// unset would otherwise pass unnoticed with the values View starts with: position and euler
// without fieldOfView is an error, not a view with a default angle.
CameraTuning::View ReadView(const ConfigSection& s) {
    CameraTuning::View view;
    bool hasPosition = false, hasEuler = false, hasFov = false;
    for (const auto& [key, value] : s.Fields()) {
        if (key == "position") {
            view.position = s.Point(key, *value, -kMaxOffset, kMaxOffset);
            hasPosition = true;
        } else if (key == "euler") {
            view.euler = s.Point(key, *value, -kMaxDegrees, kMaxDegrees);
            hasEuler = true;
        } else if (key == "fieldOfView") {
            // A perspective angle has to stay strictly between 0 and 180 degrees, as the
            // projection breaks down at both ends.
            view.fieldOfView = s.Float(key, *value, 1.0, 179.0);
            hasFov = true;
        } else {
            s.Unknown(key, "position, euler, fieldOfView");
        }
    }
    if (!hasPosition || !hasEuler || !hasFov) {
        throw ConfigError({s.file(), s.element(), "", "needs all of 'position', 'euler' and 'fieldOfView'"});
    }
    return view;
}

// Fills `out` by type whatever the order of the keys in the file. Entries are written before the
// set is known to be complete, so after a throw the array may hold a mix of old and new views;
// FromJsonText's local copy is then dropped with it.
void ReadActionCameras(const ConfigSection& s, std::array<CameraTuning::View, kActionCameraCount>& out) {
    std::array<bool, kActionCameraCount> seen{};
    for (const auto& [key, value] : s.Fields()) {
        int index = -1;
        for (int i = 0; i < kActionCameraCount; ++i) {
            if (key == CameraTuning::ActionCameraName(static_cast<ActionCameraType>(i))) index = i;
        }
        // Fail must not return here: an index of -1 cast to size_t would land far outside both
        // arrays.
        if (index < 0) s.Fail(key, "is not a camera type (Running … MotoWheelie)");
        out[static_cast<size_t>(index)] = ReadView(ConfigSection(*value, s.file(), s.Inside(key)));
        seen[static_cast<size_t>(index)] = true;
    }
    // Reports the first missing type in enum order, so a file lacking several names them one run
    // at a time.
    for (int i = 0; i < kActionCameraCount; ++i) {
        if (!seen[static_cast<size_t>(i)]) {
            const char* name = CameraTuning::ActionCameraName(static_cast<ActionCameraType>(i));
            throw ConfigError({s.file(), s.element(), name, std::string("has no '") + name + "' camera"});
        }
    }
}
}  // namespace

// These names serve both as the JSON keys and as the base of the camera objects' names, so
// renaming one affects both. Their order must follow the enum's values, since the cast value is
// the index; a value out of range gives "?".
const char* CameraTuning::ActionCameraName(ActionCameraType type) {
    static constexpr const char* kNames[kActionCameraCount] = {"Running",       "Climbing",    "Wall",       "Falling",
                                                               "Diveing",       "NotPerfectEnd", "SwingCamera", "RollCamera",
                                                               "FinishRace",    "Moto",        "MotoWheelie"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < kActionCameraCount ? kNames[i] : "?";
}

// Same order as the names above, one view per type: position from the rig, Euler angles, field of
// view. A new type needs an entry at the same place in both lists.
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
        {{-3.5f, 0.5f, -6.5f}, {14.0f, 33.0f, 0.0f}, 70.0f},    // MotoWheelie
    }};
}

CameraTuning CameraTuning::FromJsonText(const std::string& text, const std::string& sourceName) {
    const json j = ContentFile::Parse(text, sourceName);
    const ConfigSection s(j, sourceName);
    // Keys absent from the text keep the values set here: {"rigHeight": 3} changes the height and
    // nothing else.
    CameraTuning t;
    for (const auto& [key, value] : s.Fields()) {
        const json& v = *value;
        if (key == "rigHeight") {
            t.rigHeight = s.Float(key, v, -100.0, 100.0);
        } else if (key == "mainCamera") {
            t.mainCamera = ReadView(ConfigSection(v, sourceName, key));
        } else if (key == "farClipPlane") {
            t.farClipPlane = s.Float(key, v, 120.0, 100000.0);
        } else if (key == "actionCameras") {
            ReadActionCameras(ConfigSection(v, sourceName, key), t.actionCameras);
        } else if (key == "wallCamera") {
            t.wallCamera = ReadView(ConfigSection(v, sourceName, key));
        } else if (key == "endCamera") {
            t.endCamera = ReadView(ConfigSection(v, sourceName, key));
        } else if (key == "endLightRotation") {
            t.endLightRotation = s.Point(key, v, -kMaxDegrees, kMaxDegrees);
        } else if (key == "climbLightRot") {
            t.climbLightRot = s.Point(key, v, -kMaxDegrees, kMaxDegrees);
        } else {
            s.Unknown(key, "rigHeight, mainCamera, farClipPlane, actionCameras, wallCamera, endCamera, "
                           "endLightRotation, climbLightRot");
        }
    }
    return t;
}

// Catches nothing, so an error thrown while reading or parsing reaches the caller instead of
// falling back to the defaults.
CameraTuning CameraTuning::LoadFromFolder(const std::filesystem::path& configFolder) {
    const auto file = configFolder / "camera.json";
    return FromJsonText(ContentFile::ReadText(file), ContentFile::Label(file));
}

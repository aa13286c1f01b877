#include "LevelValidator.h"
#include "LevelLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/SplineComputer.h"
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {
using nlohmann::json;

constexpr const char* kColorNames[kColorCount] = {"Blue", "Red", "Green"};
constexpr const char* kPathTypes[] = {"CatmullRom", "BSpline", "Bezier", "Linear"};
constexpr int kMaxSampleRate = 100;
constexpr float kCoverTolerance = 0.05f;   // world units of road cover that rounding may leave open
constexpr float kFinishHeadingDegrees = 5.0f;

bool IsNote(const std::string& key) { return !key.empty() && key[0] == '_'; }

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

std::string Join(const std::vector<std::string>& items) {
    std::string s;
    for (size_t i = 0; i < items.size(); ++i) s += (i == 0 ? "" : ", ") + items[i];
    return s;
}

std::string Percent(double p) { return fmt::format("{:.3f}", p); }

// To two decimals, without a sign on values that round to zero.
float Shown(float v) { return std::round(v * 100.0f) / 100.0f + 0.0f; }

// Collects problems for one file, each located as the level checker prints it.
class Report {
public:
    Report(const std::string& file, LevelProblems& out) : _file(file), _out(out) {}

    void File(const std::string& field, const std::string& message) { Add(-1, "", "", field, message); }
    void At(const std::string& where, const std::string& field, const std::string& message) {
        Add(-1, "", where, field, message);
    }
    void Object(int index, const std::string& kind, const std::string& field, const std::string& message) {
        Add(index, kind, "", field, message);
    }
    size_t count() const { return _out.size(); }

private:
    void Add(int object, const std::string& kind, const std::string& where, const std::string& field,
             const std::string& message) {
        _out.push_back(LevelProblem{_file, object, kind, where, field, message});
    }
    const std::string& _file;
    LevelProblems& _out;
};

bool ReadVector3(const json& v, Vector3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        if (!v[i].is_number()) return false;
        out[static_cast<int>(i)] = v[i].get<float>();
    }
    return true;
}

bool ReadColor(const json& v, Color& out) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s.size() != 7 || s[0] != '#') return false;
        if (s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) return false;
        const unsigned long rgb = std::stoul(s.substr(1), nullptr, 16);
        out = Color::FromBytes(static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                               static_cast<int>(rgb & 0xff));
        return true;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        const double x = v[i].get<double>();
        if (x < 0.0 || x > 1.0) return false;
        c[i] = static_cast<float>(x);
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

constexpr const char* kColorFault = "must be a colour: \"#rrggbb\" or [r, g, b] with channels from 0 to 1";
constexpr const char* kVectorFault = "must be 3 numbers [x, y, z]";

bool IsWhole(const json& v) {
    if (v.is_number_integer()) return true;
    if (!v.is_number_float()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && std::floor(d) == d;
}

// One setting against its SettingSpec: the value, or nothing with `fault` set ("must be …", said of the setting).
std::optional<SettingValue> ReadSetting(const SettingSpec& setting, const json& v, std::string& fault) {
    using T = SettingSpec::Type;
    switch (setting.type) {
        case T::Number:
        case T::Integer: {
            if (!v.is_number() || (setting.type == T::Integer && !IsWhole(v))) {
                fault = setting.type == T::Integer ? "must be a whole number" : "must be a number";
                return std::nullopt;
            }
            const double d = v.get<double>();
            if (!setting.InRange(d, fault)) return std::nullopt;
            return d;
        }
        case T::Bool:
            if (!v.is_boolean()) break;
            return v.get<bool>();
        case T::Choice:
            if (v.is_string() && std::find(setting.choices.begin(), setting.choices.end(), v.get<std::string>()) != setting.choices.end()) {
                return v.get<std::string>();
            }
            fault = "must be one of " + Join(setting.choices);
            return std::nullopt;
        case T::Text:
            if (!v.is_string()) break;
            return v.get<std::string>();
        case T::Vector3: {
            Vector3 p;
            if (!ReadVector3(v, p)) break;
            return p;
        }
        case T::Color: {
            Color c;
            if (!ReadColor(v, c)) break;
            return c;
        }
        case T::IntegerList: {
            const bool counted = v.is_array() && static_cast<int>(v.size()) >= setting.minItems &&
                                 static_cast<int>(v.size()) <= setting.maxItems;
            if (!counted) {
                fault = fmt::format("must be a list of {} to {} whole numbers", setting.minItems, setting.maxItems);
                return std::nullopt;
            }
            std::vector<double> items;
            for (size_t i = 0; i < v.size(); ++i) {
                std::string itemFault;
                if (!IsWhole(v[i])) itemFault = "must be a whole number";
                else if (!setting.InRange(v[i].get<double>(), itemFault)) {}
                if (!itemFault.empty()) {
                    fault = fmt::format("item {} {}", i, itemFault);
                    return std::nullopt;
                }
                items.push_back(v[i].get<double>());
            }
            return items;
        }
    }
    switch (setting.type) {
        case T::Bool: fault = "must be true or false"; break;
        case T::Text: fault = "must be text"; break;
        case T::Vector3: fault = kVectorFault; break;
        case T::Color: fault = kColorFault; break;
        default: fault = "has the wrong type"; break;
    }
    return std::nullopt;
}

const char* PlacementName(LevelKind::Placement p) {
    switch (p) {
        case LevelKind::Placement::Point: return "place it with 'percent' or 'position'";
        case LevelKind::Placement::Span: return "it runs along the path from 'from' to 'to'";
        case LevelKind::Placement::PathStart: return "it always stands at percent 0, where the runner leaves the path";
    }
    return "";
}

// Reads the object-level number `key` when present; false (and a report) when it is not a number.
bool ReadNumber(const json& o, const char* key, double& out, const std::function<void(const std::string&, const std::string&)>& report) {
    if (!o.contains(key)) return true;
    if (!o[key].is_number()) {
        report(key, Quoted(key) + " must be a number");
        return false;
    }
    out = o[key].get<double>();
    return true;
}

bool ReadPercent(const json& o, const char* key, double& out,
                 const std::function<void(const std::string&, const std::string&)>& report) {
    if (!ReadNumber(o, key, out, report)) return false;
    if (out < 0.0 || out > 1.0) {
        report(key, Quoted(key) + " must be between 0 and 1");
        return false;
    }
    return true;
}

bool ReadPath(const json& j, LevelPath& path, Report& report) {
    if (!j.contains("path")) {
        report.File("path", "'path' is missing: a level needs a path of at least 2 points");
        return false;
    }
    const json& p = j["path"];
    if (!p.is_object()) {
        report.File("path", "'path' must be an object with 'points'");
        return false;
    }
    const size_t before = report.count();
    for (const auto& [key, value] : p.items()) {
        if (IsNote(key)) continue;
        if (key == "type") {
            bool known = false;
            for (int t = 0; t < 4; ++t) {
                if (value.is_string() && value.get<std::string>() == kPathTypes[t]) {
                    path.type = static_cast<SplineComputer::Type>(t);
                    known = true;
                }
            }
            if (!known) report.At("path", key, "'type' must be one of CatmullRom, BSpline, Bezier, Linear");
        } else if (key == "sampleRate") {
            if (!IsWhole(value) || value.get<double>() < 1 || value.get<double>() > kMaxSampleRate) {
                report.At("path", key, fmt::format("'sampleRate' must be a whole number between 1 and {}", kMaxSampleRate));
            } else {
                path.sampleRate = value.get<int>();
            }
        } else if (key != "points") {
            report.At("path", key, "unknown field " + Quoted(key));
        }
    }
    if (!p.contains("points") || !p["points"].is_array()) {
        report.At("path", "points", "'points' must be a list of at least 2 points");
        return false;
    }
    const json& points = p["points"];
    for (size_t i = 0; i < points.size(); ++i) {
        const std::string where = fmt::format("path point {}", i);
        const json& q = points[i];
        if (!q.is_object()) {
            report.At(where, "", "must be an object with a 'position'");
            continue;
        }
        SplinePoint sp;
        bool ok = true;
        if (!q.contains("position")) {
            report.At(where, "position", "'position' is missing");
            ok = false;
        }
        for (const auto& [key, value] : q.items()) {
            if (IsNote(key)) continue;
            if (key == "position" || key == "normal" || key == "tangent" || key == "tangent2") {
                Vector3 v;
                if (!ReadVector3(value, v)) {
                    report.At(where, key, Quoted(key) + " " + kVectorFault);
                    ok = false;
                } else if (key == "position") {
                    sp.position = v;
                } else if (key == "normal") {
                    if (v.sqrMagnitude() < 1e-8f) {
                        report.At(where, key, "'normal' must not be zero");
                        ok = false;
                    }
                    sp.normal = v.normalized();
                } else if (key == "tangent") {
                    sp.tangent = v;
                } else {
                    sp.tangent2 = v;
                }
            } else if (key == "size") {
                if (!value.is_number() || value.get<double>() <= 0.0) {
                    report.At(where, key, "'size' must be a number above 0");
                    ok = false;
                } else {
                    sp.size = value.get<float>();
                }
            } else if (key == "color") {
                if (!ReadColor(value, sp.color)) {
                    report.At(where, key, std::string("'color' ") + kColorFault);
                    ok = false;
                }
            } else {
                report.At(where, key, "unknown field " + Quoted(key));
                ok = false;
            }
        }
        if (ok && !path.points.empty() && Vector3::Distance(path.points.back().position, sp.position) < 1e-4f) {
            report.At(where, "position", fmt::format("stands where point {} does; neighbouring points must differ", i - 1));
            ok = false;
        }
        if (ok) path.points.push_back(sp);
    }
    if (points.size() < 2) {
        report.At("path", "points", fmt::format("needs at least 2 points, has {}", points.size()));
    }
    return report.count() == before;
}

// One object against its kind; false when anything about it is wrong.
bool ReadObject(const json& o, int index, const LevelKinds& kinds, PlacedObject& out, Report& report) {
    if (!o.is_object()) {
        report.Object(index, "", "", "must be an object with a 'kind'");
        return false;
    }
    if (!o.contains("kind")) {
        report.Object(index, "", "kind", "'kind' is missing");
        return false;
    }
    if (!o["kind"].is_string()) {
        report.Object(index, "", "kind", "'kind' must be text");
        return false;
    }
    out.index = index;
    out.kind = o["kind"].get<std::string>();
    const LevelKind* kind = kinds.Find(out.kind);
    if (kind == nullptr) {
        report.Object(index, out.kind, "kind", "unknown kind; known kinds: " + Join(kinds.Names()));
        return false;
    }
    const size_t before = report.count();
    auto fault = [&](const std::string& field, const std::string& message) {
        report.Object(index, out.kind, field, message);
    };

    using P = LevelKind::Placement;
    static const char* const kPlacementFields[] = {"percent", "position", "lateral", "height", "rotation", "from", "to"};
    for (const auto& [key, value] : o.items()) {
        if (IsNote(key) || key == "kind" || key == "settings") continue;
        if (key == "name") {
            if (!value.is_string()) fault(key, "'name' must be text");
            else out.name = value.get<std::string>();
            continue;
        }
        if (std::find(std::begin(kPlacementFields), std::end(kPlacementFields), key) == std::end(kPlacementFields)) {
            fault(key, "unknown field " + Quoted(key));
            continue;
        }
        const bool applies = (kind->placement == P::Point && key != "from" && key != "to") ||
                             (kind->placement == P::Span &&
                              (key == "from" || key == "to" || key == "lateral" || key == "height"));
        if (!applies) {
            fault(key, Quoted(key) + " does not apply to a " + out.kind + ": " + PlacementName(kind->placement));
        }
    }

    double lateral = 0.0, height = 0.0;
    ReadNumber(o, "lateral", lateral, fault);
    ReadNumber(o, "height", height, fault);
    out.lateral = static_cast<float>(lateral);
    out.height = static_cast<float>(height);
    if (kind->placement == P::Point) {
        const bool hasPercent = o.contains("percent"), hasPosition = o.contains("position");
        if (hasPercent && hasPosition) fault("position", "give 'percent' or 'position', not both");
        if (!hasPercent && !hasPosition) fault("percent", "needs 'percent' or 'position'");
        if (hasPercent) {
            double p = 0.0;
            if (ReadPercent(o, "percent", p, fault)) out.percent = p;
        }
        if (hasPosition && !hasPercent) {
            for (const char* offset : {"lateral", "height"}) {
                if (o.contains(offset)) fault(offset, Quoted(offset) + " goes with 'percent'; a 'position' is absolute");
            }
        }
        if (hasPosition) {
            Vector3 v;
            if (ReadVector3(o["position"], v)) out.position = v;
            else fault("position", std::string("'position' ") + kVectorFault);
        }
        if (o.contains("rotation") && !ReadVector3(o["rotation"], out.rotation)) {
            fault("rotation", std::string("'rotation' ") + kVectorFault + " (Euler degrees)");
        }
    } else if (kind->placement == P::Span) {
        const bool hasFrom = o.contains("from"), hasTo = o.contains("to");
        if (!hasFrom) fault("from", "needs 'from' and 'to', the percents between which it runs");
        else if (!hasTo) fault("to", "needs 'from' and 'to', the percents between which it runs");
        const bool fromOk = hasFrom && ReadPercent(o, "from", out.from, fault);
        const bool toOk = hasTo && ReadPercent(o, "to", out.to, fault);
        if (fromOk && toOk && out.from >= out.to) fault("to", "'from' must be below 'to'");
    }

    // Settings: every declared one checked and defaulted, anything else named.
    json settings = json::object();
    if (o.contains("settings")) {
        if (!o["settings"].is_object()) fault("settings", "'settings' must be an object");
        else settings = o["settings"];
    }
    for (const auto& [key, value] : settings.items()) {
        if (!IsNote(key) && kind->FindSetting(key) == nullptr) fault(key, "unknown setting " + Quoted(key));
    }
    for (const SettingSpec& setting : kind->settings) {
        if (!settings.contains(setting.name)) {
            if (setting.required) fault(setting.name, "missing setting " + Quoted(setting.name));
            else if (setting.defaultValue) out.settings.Set(setting.name, *setting.defaultValue);
            continue;
        }
        std::string why;
        if (auto v = ReadSetting(setting, settings[setting.name], why)) out.settings.Set(setting.name, std::move(*v));
        else fault(setting.name, Quoted(setting.name) + " " + why);
    }
    return report.count() == before;
}
}  // namespace

std::optional<LevelData> LevelValidator::Check(const std::string& text, const std::string& file,
                                               LevelProblems& problems) const {
    Report report(file, problems);
    const size_t before = problems.size();
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        report.File("", std::string("not valid JSON: ") + e.what());
        return std::nullopt;
    }
    if (!j.is_object()) {
        report.File("", "the top level must be an object with 'path' and 'objects'");
        return std::nullopt;
    }

    LevelData level;
    level.file = file;
    for (const auto& [key, value] : j.items()) {
        if (IsNote(key) || key == "path" || key == "objects") continue;
        if (key == "name") {
            if (!value.is_string()) report.File(key, "'name' must be text");
            else level.name = value.get<std::string>();
        } else if (key == "startColor") {
            bool known = false;
            for (int c = 0; c < kColorCount; ++c) {
                if (value.is_string() && value.get<std::string>() == kColorNames[c]) {
                    level.startColor = static_cast<Colors>(c);
                    known = true;
                }
            }
            if (!known) report.File(key, "'startColor' must be one of Blue, Red, Green");
        } else if (key == "isBonusLevel") {
            if (!value.is_boolean()) report.File(key, "'isBonusLevel' must be true or false");
            else level.isBonusLevel = value.get<bool>();
        } else {
            report.File(key, "unknown field " + Quoted(key));
        }
    }

    const bool pathOk = ReadPath(j, level.path, report);

    std::vector<bool> objectOk;
    if (!j.contains("objects") || !j["objects"].is_array()) {
        report.File("objects", "'objects' must be a list of placed objects");
    } else {
        const json& objects = j["objects"];
        level.objects.resize(objects.size());
        objectOk.resize(objects.size());
        for (size_t i = 0; i < objects.size(); ++i) {
            objectOk[i] = ReadObject(objects[i], static_cast<int>(i), _kinds, level.objects[i], report);
        }
    }

    std::vector<int> finishes;
    for (const PlacedObject& o : level.objects) {
        if (o.kind == kFinishKind) finishes.push_back(o.index);
    }
    if (finishes.empty()) {
        report.File("objects", std::string("no ") + kFinishKind + ": every level ends in a finish section at percent 0");
    } else if (finishes.size() > 1) {
        report.File("objects", fmt::format("{} finish sections (objects {}); a level has one", finishes.size(),
                                           fmt::join(finishes, ", ")));
    }

    if (pathOk) CheckOnPath(level, objectOk, problems);
    if (problems.size() != before) return std::nullopt;
    return level;
}

void LevelValidator::CheckOnPath(const LevelData& level, const std::vector<bool>& objectOk,
                                 LevelProblems& problems) const {
    Report report(level.file, problems);
    // A scratch path, never woken: the same curve the template's root will carry.
    GameObject* scratch = GameObject::Create("Level Check");
    scratch->SetActive(false);
    auto* path = scratch->AddComponent<SplineComputer>();
    LevelLoader::ApplyPath(*path, level.path);
    const KindCheckContext context{*path, path->CalculateLength(), _config};
    const double unit = context.PercentPerUnit();

    // The runner leaves the path at percent 0 heading the way the final roll then goes: +z.
    const Vector3 heading = path->Evaluate(0.0).direction * -1.0f;
    if (Vector3::Angle(heading, Vector3::forward()) > kFinishHeadingDegrees) {
        report.At("path", "points",
                  fmt::format("the runner must reach percent 0 heading along +z, where the finish section and the "
                              "final roll run; it heads ({:.2f}, {:.2f}, {:.2f})",
                              Shown(heading.x), Shown(heading.y), Shown(heading.z)));
    }

    struct Stretch {
        double lo, hi;
        int object;
        LevelKind::Cover cover;
    };
    std::vector<Stretch> stretches;
    for (size_t i = 0; i < level.objects.size(); ++i) {
        if (!objectOk[i]) continue;
        const PlacedObject& o = level.objects[i];
        const LevelKind* kind = _kinds.Find(o.kind);
        auto fault = [&](const std::string& field, const std::string& message) {
            report.Object(o.index, o.kind, field, message);
        };
        if (kind->check) kind->check(o, context, fault);
        if (kind->cover == LevelKind::Cover::None) continue;
        std::pair<double, double> extent{o.from, o.to};
        if (kind->extent) {
            extent = kind->extent(o, context);
        } else if (kind->placement != LevelKind::Placement::Span) {
            continue;
        }
        stretches.push_back({extent.first, extent.second, o.index, kind->cover});
    }

    // Nothing that stands on the path may reach into a gap.
    const double tolerance = kCoverTolerance * unit;
    for (const Stretch& gap : stretches) {
        if (gap.cover != LevelKind::Cover::Gap) continue;
        for (const Stretch& ground : stretches) {
            if (ground.cover == LevelKind::Cover::Gap && ground.object == gap.object) continue;
            if (std::min(ground.hi, gap.hi) - std::max(ground.lo, gap.lo) <= tolerance) continue;
            const PlacedObject& o = level.objects[static_cast<size_t>(ground.object)];
            report.Object(o.index, o.kind, "",
                          fmt::format("reaches into the Gap of object {} (percent {} to {})", gap.object,
                                      Percent(gap.lo), Percent(gap.hi)));
        }
    }

    // Every stretch of the path is either ground or a gap with a way across.
    std::sort(stretches.begin(), stretches.end(), [](const Stretch& a, const Stretch& b) { return a.lo < b.lo; });
    double covered = 0.0;
    auto open = [&](double lo, double hi) {
        report.At("path", "",
                  fmt::format("percent {} to {} ({:.1f} units) has neither road nor a Gap: the runner would fall there",
                              Percent(lo), Percent(hi), context.Units(lo, hi)));
    };
    for (const Stretch& s : stretches) {
        if (s.lo - covered > tolerance) open(covered, s.lo);
        covered = std::max(covered, s.hi);
    }
    if (1.0 - covered > tolerance) open(covered, 1.0);

    Object::Destroy(scratch);
}

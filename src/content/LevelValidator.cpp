/*
 * Parses one level's JSON text into a LevelData and adds a located problem for each thing that
 * does not fit. Check reads the top-level fields, then the path, then the objects, and each reader
 * goes on after a bad field so that one run reports as much as it can. Success is judged by
 * comparing the length of the shared problem list before and after, since every report goes
 * through Report into that list. Only when the path itself read cleanly does CheckOnPath build the
 * real curve and test what depends on it: length, heading, each kind's own check, and whether road
 * and gaps cover percent 0 to 1.
 */
#include "LevelValidator.h"
#include "LevelLoader.h"
#include "ContentFile.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/SplineComputer.h"
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {
using nlohmann::json;

// The index of a name is cast straight to Colors, so this order must match the enum's values.
constexpr const char* kColorNames[kColorCount] = {"Blue", "Red", "Green"};
// Indexed like kColorNames: ReadPath casts the position in this list to SplineComputer::Type, and
// its loop bound of 4 must grow with the list.
constexpr const char* kPathTypes[] = {"CatmullRom", "BSpline", "Bezier", "Linear"};
constexpr int kMaxSampleRate = 100;
// Ten full turns either way.
constexpr double kMaxDegrees = 3600.0;
constexpr float kCoverTolerance = 0.05f;   // world units of road cover that rounding may leave open
// Largest angle allowed between the runner's heading at percent 0 and +z.
constexpr float kFinishHeadingDegrees = 5.0f;

bool IsNote(const std::string& key) { return ContentFile::IsNote(key); }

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
    // Keeps references to both arguments, so the file name and the problem list must outlive the
    // Report.
    Report(const std::string& file, ContentProblems& out) : _file(file), _out(out) {}

    void File(const std::string& field, const std::string& message) { Add(-1, "", "", field, message); }
    void At(const std::string& where, const std::string& field, const std::string& message) {
        Add(-1, "", where, field, message);
    }
    // The index is the object's place in the 'objects' list; a kind that could not be read is
    // passed as empty text.
    void Object(int index, const std::string& kind, const std::string& field, const std::string& message) {
        Add(index, kind, "", field, message);
    }
    // Counts the whole shared list, including problems found earlier or for other files. Only the
    // difference between two calls tells whether a step added something.
    size_t count() const { return _out.size(); }

private:
    void Add(int object, const std::string& kind, const std::string& where, const std::string& field,
             const std::string& message) {
        // Callers outside an object pass -1, which chooses the form located by `where` instead of
        // by index and kind.
        if (object >= 0) _out.push_back(ContentProblem::InObject(_file, object, kind, field, message));
        else _out.push_back(ContentProblem{_file, where, field, message});
    }
    const std::string& _file;
    ContentProblems& _out;
};

// Three numbers, each within ±limit.
bool ReadVector3(const json& v, Vector3& out, double limit) {
    // On false, `out` may already hold the first one or two numbers, so callers must not use it
    // then.
    if (!v.is_array() || v.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        if (!v[i].is_number()) return false;
        const double d = v[i].get<double>();
        // Written as a negated <= so that a NaN, which fails every comparison, is rejected too.
        if (!(std::abs(d) <= limit)) return false;
        out[static_cast<int>(i)] = static_cast<float>(d);
    }
    return true;
}

const std::string kVectorFault = fmt::format("must be 3 numbers [x, y, z], each within ±{}", LevelValidator::kMaxCoordinate);

// Gives the tail of the "does not apply" message in ReadObject, telling the designer which fields
// the kind does take.
const char* PlacementName(LevelKind::Placement p) {
    switch (p) {
        case LevelKind::Placement::Point: return "place it with 'percent' or 'position'";
        case LevelKind::Placement::Span: return "it runs along the path from 'from' to 'to'";
        case LevelKind::Placement::PathStart: return "it always stands at percent 0, where the runner leaves the path";
    }
    return "";
}

using Fault = std::function<void(const std::string&, const std::string&)>;

// One value against a schema entry; false (and a report naming the field) when it does not fit.
template <class T>
bool ReadAs(const SettingSpec& setting, const json& v, T& out, const Fault& report) {
    // `out` is written only on success, so after a failure it keeps the default it came with.
    std::string why;
    const std::optional<SettingValue> value = setting.Read(v, why);
    if (!value) {
        report(setting.name, Quoted(setting.name) + " " + why);
        return false;
    }
    // The variant holds both kinds of number as double, so float and int targets are narrowed
    // here; other types are taken from it as they are.
    if constexpr (std::is_same_v<T, float>) out = static_cast<float>(std::get<double>(*value));
    else if constexpr (std::is_same_v<T, int>) out = static_cast<int>(std::get<double>(*value));
    else out = std::get<T>(*value);
    return true;
}

// The object-level number `key`, when present, within ±limit.
bool ReadNumber(const json& o, const char* key, double& out, double limit, const Fault& report) {
    // An absent field counts as fitting and leaves `out` at the caller's default.
    if (!o.contains(key)) return true;
    return ReadAs(SettingSpec::Number(key, "").AtLeast(-limit).AtMost(limit), o[key], out, report);
}

bool ReadPercent(const json& o, const char* key, double& out, const Fault& report) {
    // Percents are fractions: 0.9 is accepted and 90 is refused. As in ReadNumber, absence is no
    // error, so a caller that needs the field must test for it first.
    if (!o.contains(key)) return true;
    return ReadAs(SettingSpec::Number(key, "").AtLeast(0).AtMost(1), o[key], out, report);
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
    // Taken before any field is read, so that a problem in any of them, even an unknown name,
    // makes the whole path fail at the end.
    const size_t before = report.count();
    for (const auto& [key, value] : p.items()) {
        if (IsNote(key)) continue;
        if (key == "type") {
            bool known = false;
            for (int t = 0; t < 4; ++t) {
                // The text test comes first because get<std::string> throws on a value of another
                // type.
                if (value.is_string() && value.get<std::string>() == kPathTypes[t]) {
                    path.type = static_cast<SplineComputer::Type>(t);
                    known = true;
                }
            }
            if (!known) report.At("path", key, "'type' must be one of CatmullRom, BSpline, Bezier, Linear");
        } else if (key == "sampleRate") {
            ReadAs(SettingSpec::Integer(key, "").AtLeast(1).AtMost(kMaxSampleRate), value, path.sampleRate,
                   [&](const std::string& field, const std::string& message) { report.At("path", field, message); });
        } else if (key != "points") {
            report.At("path", key, "unknown field " + Quoted(key));
        }
    }
    // Tested after the loop, so faults in 'type' and 'sampleRate' are reported even when there are
    // no points to read.
    if (!p.contains("points") || !p["points"].is_array()) {
        report.At("path", "points", "'points' must be a list of at least 2 points");
        return false;
    }
    const json& points = p["points"];
    // Refused before any point is read, so an oversized list gives one problem rather than
    // hundreds.
    if (points.size() > static_cast<size_t>(LevelValidator::kMaxPathPoints)) {
        report.At("path", "points", fmt::format("has {} points; a level's path has at most {}", points.size(),
                                                LevelValidator::kMaxPathPoints));
        return false;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const std::string where = fmt::format("path point {}", i);
        const json& q = points[i];
        if (!q.is_object()) {
            report.At(where, "", "must be an object with a 'position'");
            continue;
        }
        // Fields the file leaves out keep the defaults of SplinePoint.
        SplinePoint sp;
        bool ok = true;
        const Fault at = [&](const std::string& field, const std::string& message) { report.At(where, field, message); };
        if (!q.contains("position")) {
            report.At(where, "position", "'position' is missing");
            ok = false;
        }
        for (const auto& [key, value] : q.items()) {
            if (IsNote(key)) continue;
            if (key == "position" || key == "normal" || key == "tangent" || key == "tangent2") {
                Vector3 v;
                if (!ReadVector3(value, v, LevelValidator::kMaxCoordinate)) {
                    report.At(where, key, Quoted(key) + " " + kVectorFault);
                    ok = false;
                } else if (key == "position") {
                    sp.position = v;
                } else if (key == "normal") {
                    // A squared length under 1e-8 is a length under 0.0001, too short to give a
                    // direction when normalized.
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
                // ReadAs stands left of && so that it runs, and reports, even when an earlier
                // field of this point has already failed.
                ok = ReadAs(SettingSpec::Number(key, "").Above(0).AtMost(100), value, sp.size, at) && ok;
            } else if (key == "color") {
                ok = ReadAs(SettingSpec::Tint(key, Color::white(), ""), value, sp.color, at) && ok;
            } else {
                report.At(where, key, "unknown field " + Quoted(key));
                ok = false;
            }
        }
        // Runs only for a point that read well, because a rejected one may have no usable
        // position. Points closer than 0.0001 units count as the same place.
        if (ok && !path.points.empty() && Vector3::Distance(path.points.back().position, sp.position) < 1e-4f) {
            report.At(where, "position", fmt::format("stands where point {} does; neighbouring points must differ", i - 1));
            ok = false;
        }
        if (ok) path.points.push_back(sp);
    }
    // Counts the points listed, not those accepted: a list of three with two broken ones is not
    // also called too short.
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
    // Without a known kind there is no schema to check against, so each failure up to the lookup
    // below ends the object with a single problem.
    if (!o["kind"].is_string()) {
        report.Object(index, "", "kind", "'kind' must be text");
        return false;
    }
    // Index and kind are stored before the lookup and stay set if the object fails later; Check
    // relies on that when it counts finish sections.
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
        // Separates a misspelt field from a real placement field that this kind does not use,
        // which gets the more helpful message below.
        if (std::find(std::begin(kPlacementFields), std::end(kPlacementFields), key) == std::end(kPlacementFields)) {
            fault(key, "unknown field " + Quoted(key));
            continue;
        }
        // A Point takes everything but 'from' and 'to'; a Span takes those two plus 'lateral' and
        // 'height'. PathStart matches neither branch, so a 'percent' on such a kind is refused
        // even when it is 0.
        const bool applies = (kind->placement == P::Point && key != "from" && key != "to") ||
                             (kind->placement == P::Span &&
                              (key == "from" || key == "to" || key == "lateral" || key == "height"));
        if (!applies) {
            fault(key, Quoted(key) + " does not apply to a " + out.kind + ": " + PlacementName(kind->placement));
        }
    }

    double lateral = 0.0, height = 0.0;
    // Read for every placement, so a value out of range is reported even where the field does not
    // apply. Absent offsets become 0.
    ReadNumber(o, "lateral", lateral, LevelValidator::kMaxOffset, fault);
    ReadNumber(o, "height", height, LevelValidator::kMaxOffset, fault);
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
        // Skipped when both are given, since that conflict has been reported already and the
        // offsets could belong to the 'percent'.
        if (hasPosition && !hasPercent) {
            for (const char* offset : {"lateral", "height"}) {
                if (o.contains(offset)) fault(offset, Quoted(offset) + " goes with 'percent'; a 'position' is absolute");
            }
        }
        if (hasPosition) {
            Vector3 v;
            if (ReadVector3(o["position"], v, LevelValidator::kMaxCoordinate)) out.position = v;
            else fault("position", std::string("'position' ") + kVectorFault);
        }
        if (o.contains("rotation") && !ReadVector3(o["rotation"], out.rotation, kMaxDegrees)) {
            fault("rotation", fmt::format("'rotation' must be 3 numbers [x, y, z], Euler degrees within ±{}", kMaxDegrees));
        }
    } else if (kind->placement == P::Span) {
        const bool hasFrom = o.contains("from"), hasTo = o.contains("to");
        // The else keeps an object lacking both fields to one report.
        if (!hasFrom) fault("from", "needs 'from' and 'to', the percents between which it runs");
        else if (!hasTo) fault("to", "needs 'from' and 'to', the percents between which it runs");
        // Presence is tested first because ReadPercent accepts an absent field; the order test
        // below then compares only values that were really read.
        const bool fromOk = hasFrom && ReadPercent(o, "from", out.from, fault);
        const bool toOk = hasTo && ReadPercent(o, "to", out.to, fault);
        // Equal ends are refused as well, since a span from 0.5 to 0.5 has no length.
        if (fromOk && toOk && out.from >= out.to) fault("to", "'from' must be below 'to'");
    }

    // Settings: every declared one checked and defaulted, anything else named.
    json settings = json::object();
    // A 'settings' of the wrong type is treated as empty from here on, so required settings are
    // then reported as missing too.
    if (o.contains("settings")) {
        if (!o["settings"].is_object()) fault("settings", "'settings' must be an object");
        else settings = o["settings"];
    }
    for (const auto& [key, value] : settings.items()) {
        if (!IsNote(key) && kind->FindSetting(key) == nullptr) fault(key, "unknown setting " + Quoted(key));
    }
    for (const SettingSpec& setting : kind->settings) {
        // An optional setting without a default is left unset, so whoever reads it must allow for
        // its absence.
        if (!settings.contains(setting.name)) {
            if (setting.required) fault(setting.name, "missing setting " + Quoted(setting.name));
            else if (setting.defaultValue) out.settings.Set(setting.name, *setting.defaultValue);
            continue;
        }
        std::string why;
        if (auto v = setting.Read(settings[setting.name], why)) out.settings.Set(setting.name, std::move(*v));
        else fault(setting.name, Quoted(setting.name) + " " + why);
    }
    return report.count() == before;
}
}  // namespace

std::optional<LevelData> LevelValidator::Check(const std::string& text, const std::string& file,
                                               ContentProblems& problems) const {
    Report report(file, problems);
    // The caller's list may already hold problems from other files; only those added from here on
    // decide this level's result.
    const size_t before = problems.size();
    json j;
    // Text that does not parse leaves nothing to inspect, so this ends the check at once.
    if (!ContentFile::Parse(text, file, j, problems)) return std::nullopt;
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

    // The result is kept rather than acted on, so the objects are still checked when the path is
    // broken.
    const bool pathOk = ReadPath(j, level.path, report);

    std::vector<bool> objectOk;
    if (!j.contains("objects") || !j["objects"].is_array()) {
        report.File("objects", "'objects' must be a list of placed objects");
    } else {
        const json& objects = j["objects"];
        // Comes before the resize, so that the size of the list in the file cannot drive the
        // allocation. Problems found so far remain in the list.
        if (objects.size() > static_cast<size_t>(kMaxObjects)) {
            report.File("objects", fmt::format("{} objects; a level holds at most {}", objects.size(), kMaxObjects));
            return std::nullopt;
        }
        // One slot for each entry, failed ones included, keeps an object's index equal to its
        // place in both vectors. CheckOnPath looks objects up by that index.
        level.objects.resize(objects.size());
        objectOk.resize(objects.size());
        for (size_t i = 0; i < objects.size(); ++i) {
            objectOk[i] = ReadObject(objects[i], static_cast<int>(i), _kinds, level.objects[i], report);
        }
    }

    // Finish sections that failed their own check count too, so a broken one is not also reported
    // as absent. An entry whose kind could not be read has an empty kind and is not counted.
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

    // Building a curve needs a sound path, but not sound objects: objectOk tells which ones to
    // pass over.
    if (pathOk) CheckOnPath(level, objectOk, problems);
    if (problems.size() != before) return std::nullopt;
    return level;
}

void LevelValidator::CheckOnPath(const LevelData& level, const std::vector<bool>& objectOk,
                                 ContentProblems& problems) const {
    // A second Report on the same list, so Check sees the problems added here when it compares
    // sizes.
    Report report(level.file, problems);
    // A scratch path, never woken: the same curve the template's root will carry.
    GameObject* scratch = GameObject::Create("Level Check");
    // Deactivated before the component is added, so that the spline does not start up as part of a
    // live scene. Both exits below must destroy the object.
    scratch->SetActive(false);
    auto* path = scratch->AddComponent<SplineComputer>();
    LevelLoader::ApplyPath(*path, level.path);
    const KindCheckContext context{*path, path->CalculateLength(), _config, &level};
    // The negated <= also stops a length that came out as NaN.
    if (!(context.pathLength <= kMaxPathLength)) {
        // Nothing more is checked: the kinds' checks and the built level would cost as much as the path is long.
        report.At("path", "points", fmt::format("the path is {:.0f} units long; a level's path is at most {:.0f}",
                                                context.pathLength, kMaxPathLength));
        Object::Destroy(scratch);
        return;
    }
    // Converts world units into percent, the measure in which all stretches below are compared.
    const double unit = context.PercentPerUnit();

    // The runner leaves the path at percent 0 heading the way the final roll then goes: +z.
    const Vector3 heading = path->Evaluate(0.0).direction * -1.0f;
    if (Vector3::Angle(heading, Vector3::forward()) > kFinishHeadingDegrees) {
        report.At("path", "points",
                  fmt::format("the runner must reach percent 0 heading along +z, where the finish section and the "
                              "final roll run; it heads ({:.2f}, {:.2f}, {:.2f})",
                              Shown(heading.x), Shown(heading.y), Shown(heading.z)));
    }

    // The part of the path one object takes up, as percents, with the index that leads back to it
    // in level.objects.
    struct Stretch {
        double lo, hi;
        int object;
        LevelKind::Cover cover;
    };
    std::vector<Stretch> stretches;
    for (size_t i = 0; i < level.objects.size(); ++i) {
        // A rejected object may be half read, so it is neither checked nor counted as cover. Its
        // part of the path can then be reported as open as well.
        if (!objectOk[i]) continue;
        const PlacedObject& o = level.objects[i];
        // Cannot be null here: ReadObject found this kind in the same table before it accepted the
        // object.
        const LevelKind* kind = _kinds.Find(o.kind);
        auto fault = [&](const std::string& field, const std::string& message) {
            report.Object(o.index, o.kind, field, message);
        };
        // Comes before the cover test, so kinds that cover nothing still get their own check.
        if (kind->check) kind->check(o, context, fault);
        if (kind->cover == LevelKind::Cover::None) continue;
        std::pair<double, double> extent{o.from, o.to};
        if (kind->extent) {
            // A kind's own extent overrides 'from' and 'to'. A kind that is not a Span and has no
            // extent function gives no stretch, as its 'from' and 'to' were never read.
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
        // Compares every gap with every other stretch, gaps included, so two overlapping gaps are
        // reported twice, once for each object.
        for (const Stretch& ground : stretches) {
            if (ground.cover == LevelKind::Cover::Gap && ground.object == gap.object) continue;
            // The overlap is the lower end minus the higher start. Road 0.40 to 0.60 against a gap
            // 0.58 to 0.70 gives 0.60 - 0.58 = 0.02; where a unit is 0.01 of the path the
            // tolerance is 0.0005, so it is reported. Stretches that only touch give 0, and
            // separate ones a negative number.
            if (std::min(ground.hi, gap.hi) - std::max(ground.lo, gap.lo) <= tolerance) continue;
            const PlacedObject& o = level.objects[static_cast<size_t>(ground.object)];
            report.Object(o.index, o.kind, "",
                          fmt::format("reaches into the Gap of object {} (percent {} to {})", gap.object,
                                      Percent(gap.lo), Percent(gap.hi)));
        }
    }

    // Every stretch of the path is either ground or a gap with a way across.
    std::sort(stretches.begin(), stretches.end(), [](const Stretch& a, const Stretch& b) { return a.lo < b.lo; });
    // The sweep needs the stretches sorted by start; `covered` is the furthest percent reached
    // without a hole. With 0 to 0.3, 0.1 to 0.2 and 0.5 to 1, it stays at 0.3 through the second
    // and reports 0.3 to 0.5 at the third.
    double covered = 0.0;
    auto open = [&](double lo, double hi) {
        report.At("path", "",
                  fmt::format("percent {} to {} ({:.1f} units) has neither road nor a Gap: the runner would fall there",
                              Percent(lo), Percent(hi), context.Units(lo, hi)));
    };
    for (const Stretch& s : stretches) {
        if (s.lo - covered > tolerance) open(covered, s.lo);
        // The maximum matters because a stretch lying inside an earlier one would otherwise pull
        // the mark back and open a false hole.
        covered = std::max(covered, s.hi);
    }
    // Catches the part after the last stretch; with no stretches at all, this reports the whole
    // path.
    if (1.0 - covered > tolerance) open(covered, 1.0);

    Object::Destroy(scratch);
}

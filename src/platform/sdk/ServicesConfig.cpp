/*
 * Turns the JSON settings of the services into typed structs, checking names, types and ranges on
 * the way. LoadFromFolder picks the file, Load reads it, and FromJsonText parses it and passes
 * each part through a Section. A setting missing from the file keeps the value its struct already
 * had. The first problem is thrown as ServicesConfigError, so a caller gets a whole configuration
 * or none.
 */
#include "ServicesConfig.h"

#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include <fmt/format.h>

using nlohmann::json;

namespace {

// The article is part of the text so that it fits the messages, as in "must be a string, not a
// number". After the checks above, parsed JSON text leaves only null for the last line.
const char* TypeName(const json& v) {
    if (v.is_boolean()) return "a boolean";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    return "null";
}

// Reads one JSON object into typed fields, naming the file and the dotted field path in every error.
// Fields starting with "_" are comments; any other field that the object does not know is an error, so a
// misspelt setting does not silently keep its default.
class Section {
public:
    // Keeps a reference to the JSON value, which must outlive the Section. Refusing anything but
    // an object here lets the other methods look up fields freely: "publisher": [] fails with
    // "must be an object, not a list".
    Section(const json& object, std::string file, std::string path)
        : _object(object), _file(std::move(file)), _path(std::move(path)) {
        if (!_object.is_object()) Fail(_path, fmt::format("must be an object, not {}", TypeName(_object)));
    }

    // Checks names only; types are left to Read. A new setting therefore needs both an entry in
    // the section's Known list and a Read call: without the first, files that use it are rejected,
    // and without the second its value is ignored.
    void Known(std::initializer_list<const char*> names) const {
        for (const auto& [key, value] : _object.items()) {
            if (key.starts_with("_")) continue;
            bool known = false;
            std::string list;
            for (const char* n : names) {
                known = known || key == n;
                list += list.empty() ? n : fmt::format(", {}", n);
            }
            if (!known) Fail(Field(key), fmt::format("is not a known field (known: {})", list));
        }
    }

    void Read(const char* name, bool& out) const {
        // An absent field leaves out untouched, which is how defaults survive, here and in the
        // other overloads. A field written as null counts as present and fails the type check.
        // Numbers such as 0 or 1 are not taken as booleans.
        if (const json* v = Find(name)) {
            if (!v->is_boolean()) Fail(Field(name), fmt::format("must be true or false, not {}", TypeName(*v)));
            out = v->get<bool>();
        }
    }
    void Read(const char* name, int& out) const {
        if (const json* v = Find(name)) out = Int(*v, Field(name));
    }
    // Seconds and other non-negative amounts.
    void Read(const char* name, float& out) const {
        if (const json* v = Find(name)) {
            // Whole numbers are accepted too, so 3 and 3.0 read the same.
            if (!v->is_number()) Fail(Field(name), fmt::format("must be a number, not {}", TypeName(*v)));
            const double d = v->get<double>();
            // LocalServiceSdk takes a negative headlessAdSeconds as not set; a file cannot write
            // such a value, only leave the field out and keep the default.
            if (d < 0.0) Fail(Field(name), fmt::format("must be 0 or more (got {})", d));
            out = static_cast<float>(d);
        }
    }
    void Read(const char* name, std::string& out) const {
        if (const json* v = Find(name)) {
            if (!v->is_string()) Fail(Field(name), fmt::format("must be a string, not {}", TypeName(*v)));
            out = v->get<std::string>();
        }
    }
    void Read(const char* name, std::map<std::string, int>& out) const {
        if (const json* v = Find(name)) {
            // The temporary Section makes sure the value is an object; the loop then walks the
            // JSON itself, so it does not depend on how long the temporary lives. Entries are
            // added to the map or overwrite the same key, and none are removed.
            for (const auto& [key, value] : Section(*v, _file, Field(name))._object.items()) {
                if (key.starts_with("_")) continue;
                out[key] = Int(value, fmt::format("{}.{}", Field(name), key));
            }
        }
    }
    void Read(const char* name, std::map<std::string, std::string>& out) const {
        if (const json* v = Find(name)) {
            for (const auto& [key, value] : Section(*v, _file, Field(name))._object.items()) {
                if (key.starts_with("_")) continue;
                if (!value.is_string()) {
                    // The key is joined to the path by hand because the error concerns one entry,
                    // giving for example "analytics.remoteConfigs.speed".
                    Fail(fmt::format("{}.{}", Field(name), key), fmt::format("must be a string, not {}", TypeName(value)));
                }
                out[key] = value.get<std::string>();
            }
        }
    }

    // The pointer leads into the parsed JSON and is valid as long as that is. nullptr means the
    // field is absent; a field holding null gives a real pointer.
    const json* Find(const char* name) const {
        const auto it = _object.find(name);
        return it == _object.end() ? nullptr : &*it;
    }
    // The path "serviceSdk" and the name "exitDialog" give "serviceSdk.exitDialog"; at the top
    // level, where the path is empty, the name stands alone.
    std::string Field(const std::string& name) const { return _path.empty() ? name : _path + "." + name; }
    const std::string& File() const { return _file; }
    const json& Object() const { return _object; }

    int Int(const json& v, const std::string& field) const {
        // The parser stores 3.0 as a floating-point number, so it is refused here even though its
        // value is whole.
        if (!v.is_number_integer()) Fail(field, fmt::format("must be a whole number, not {}", TypeName(v)));
        // Read in 64 bits first, so a value such as 3000000000 can be compared with the limits of
        // int before it is narrowed.
        const auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            Fail(field, fmt::format("is out of range ({})", i));
        }
        return static_cast<int>(i);
    }

    // Always throws, so code after a failed check never runs and callers can use the value without
    // an else branch.
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw ServicesConfigError(fmt::format("{}: '{}' {}", _file, field.empty() ? "(top level)" : field, what));
    }

private:
    const json& _object;
    std::string _file;
    std::string _path;
};

// "schedule": [3, 5, 8]  or  {"from": 3, "every": 1, "until": 0, "levels": [2]}
AdSchedule ReadSchedule(const json& v, const Section& owner, const std::string& field) {
    AdSchedule schedule;
    // Points at the list to read: the value itself in the short form, or its "levels" field in the
    // object form. Both forms then share the loop below.
    const json* levels = &v;
    if (v.is_object()) {
        const Section s(v, owner.File(), field);
        s.Known({"from", "every", "until", "levels"});
        s.Read("from", schedule.from);
        s.Read("every", schedule.every);
        s.Read("until", schedule.until);
        // The ranges are checked here because Read accepts any whole number for an int. They are
        // also checked when the field was left out.
        if (schedule.from < 1) s.Fail(s.Field("from"), "must be a level number of 1 or more");
        if (schedule.every < 0) s.Fail(s.Field("every"), "must be 0 (no repeat) or more");
        if (schedule.until < 0) s.Fail(s.Field("until"), "must be 0 (no end) or a level number");
        levels = s.Find("levels");
        // An object without "levels" is complete with its range alone.
        if (!levels) return schedule;
    } else if (!v.is_array()) {
        owner.Fail(field, fmt::format("must be a list of level numbers or an object with from/every/until/levels, "
                                      "not {}", TypeName(v)));
    }
    // Errors name the exact item in either form: the third entry is "schedule[2]" in a plain list
    // and "schedule.levels[2]" in an object, after the path of the placement.
    const std::string listField = v.is_object() ? field + ".levels" : field;
    if (!levels->is_array()) owner.Fail(listField, fmt::format("must be a list of level numbers, not {}", TypeName(*levels)));
    for (size_t i = 0; i < levels->size(); ++i) {
        const std::string itemField = fmt::format("{}[{}]", listField, i);
        const int level = owner.Int((*levels)[i], itemField);
        if (level < 1) owner.Fail(itemField, "must be a level number of 1 or more");
        // Levels are kept in the order written, without sorting or removing repeats.
        schedule.levels.push_back(level);
    }
    return schedule;
}

AdPlacementConfig ReadPlacement(const json& v, const std::string& file, const std::string& field,
                                const AdPlacementConfig& defaults) {
    AdPlacementConfig p = defaults;
    const Section s(v, file, field);
    s.Known({"ready", "readyAfter", "reloadSeconds", "result", "seconds", "schedule"});
    s.Read("ready", p.ready);
    s.Read("readyAfter", p.readyAfter);
    s.Read("reloadSeconds", p.reloadSeconds);
    s.Read("result", p.result);
    s.Read("seconds", p.seconds);
    // A schedule given here replaces the default one as a whole, because ReadSchedule starts from
    // a new AdSchedule: {"from": 5} does not take over the default placement's "every" or levels.
    if (const json* schedule = s.Find("schedule")) p.schedule = ReadSchedule(*schedule, s, s.Field("schedule"));
    return p;
}

}  // namespace

// A name that is not listed is no error and gets the default placement. The reference points into
// this configuration, so it must not be kept beyond it or across changes to placements.
const AdPlacementConfig& ServiceSdkConfig::Placement(const std::string& name) const {
    const auto it = placements.find(name);
    return it == placements.end() ? defaultPlacement : it->second;
}

ServicesConfig ServicesConfig::FromJsonText(const std::string& text, const std::string& sourceName) {
    json root;
    try {
        // The arguments ask for no parser callback and for exceptions on bad input; the handler
        // below turns those into the one error type that callers need to catch.
        root = json::parse(text, nullptr, true, /*ignore_comments=*/false);
    } catch (const json::exception& e) {  // bad syntax, and numbers no double holds (1e400)
        throw ServicesConfigError(fmt::format("{}: not valid JSON ({})", sourceName, e.what()));
    }
    ServicesConfig config;
    // The empty path marks the top level. The Sections below refer into root, which lives until
    // this function returns.
    const Section top(root, sourceName, "");
    top.Known({"publisher", "serviceSdk", "analytics"});

    if (const json* v = top.Find("publisher")) {
        const Section s(*v, sourceName, "publisher");
        s.Known({"readyDelay", "loadedDelay", "loadedNever", "loadedSuccess", "loadedError", "remoteInts"});
        PublisherConfig& p = config.publisher;
        s.Read("readyDelay", p.readyDelay);
        s.Read("loadedDelay", p.loadedDelay);
        s.Read("loadedNever", p.loadedNever);
        s.Read("loadedSuccess", p.loadedSuccess);
        s.Read("loadedError", p.loadedError);
        s.Read("remoteInts", p.remoteInts);
    }

    if (const json* v = top.Find("serviceSdk")) {
        const Section s(*v, sourceName, "serviceSdk");
        s.Known({"materialPackage", "testPackage", "distributionChannel", "projectId", "frontEndGraceSeconds",
                 "headlessAdSeconds", "exitDialog", "privacyUrl", "agreementUrl", "moreGamesUrl", "defaultPlacement",
                 "placements"});
        ServiceSdkConfig& a = config.serviceSdk;
        s.Read("materialPackage", a.materialPackage);
        s.Read("testPackage", a.testPackage);
        s.Read("distributionChannel", a.distributionChannel);
        s.Read("projectId", a.projectId);
        s.Read("frontEndGraceSeconds", a.frontEndGraceSeconds);
        s.Read("headlessAdSeconds", a.headlessAdSeconds);
        s.Read("exitDialog", a.exitDialog);
        s.Read("privacyUrl", a.privacyUrl);
        s.Read("agreementUrl", a.agreementUrl);
        s.Read("moreGamesUrl", a.moreGamesUrl);
        // Must come before the placements are read, since each copies the default as it stands at
        // that moment; the order in the file does not matter. With a default of seconds 5, a
        // placement {"ready": false} ends up with seconds 5 and ready false.
        if (const json* d = s.Find("defaultPlacement")) {
            a.defaultPlacement = ReadPlacement(*d, sourceName, s.Field("defaultPlacement"), a.defaultPlacement);
        }
        // Listed placements start from the default placement, so they only need what differs.
        if (const json* list = s.Find("placements")) {
            const Section placements(*list, sourceName, s.Field("placements"));
            for (const auto& [name, value] : placements.Object().items()) {
                if (name.starts_with("_")) continue;
                // The dotted field name puts the placement into the error path, as in
                // "serviceSdk.placements.shop.seconds".
                a.placements[name] = ReadPlacement(value, sourceName, placements.Field(name), a.defaultPlacement);
            }
        }
    }

    if (const json* v = top.Find("analytics")) {
        const Section s(*v, sourceName, "analytics");
        s.Known({"remoteConfigDelay", "remoteConfigNever", "remoteConfigs"});
        AnalyticsConfig& g = config.analytics;
        s.Read("remoteConfigDelay", g.remoteConfigDelay);
        s.Read("remoteConfigNever", g.remoteConfigNever);
        s.Read("remoteConfigs", g.remoteConfigs);
    }
    return config;
}

ServicesConfig ServicesConfig::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ServicesConfigError(fmt::format("{}: cannot be read (pass the folder that holds services.json "
                                              "with --config)", file.string()));
    }
    std::ostringstream text;
    // An empty file gives empty text, which the parser refuses, so it is reported as invalid JSON
    // under the file's name.
    text << in.rdbuf();
    return FromJsonText(text.str(), file.string());
}

ServicesConfig ServicesConfig::LoadFromFolder(const std::filesystem::path& folder) {
    return Load(folder / "services.json");
}

/*
 * Turns JSON text into the runner's tuning and supplies built-in body colours, parts and part
 * groups. Reading starts from a default-constructed RunnerTuning and overwrites just the fields
 * whose keys appear, each checked against its own range as it is read. Rules that span several
 * fields wait for CheckWhole, which runs once after the last key, so the order of keys in the JSON
 * doesn't matter. Parts refer to one another by index throughout, so an index means the same part
 * in the tiers, the dependencies and the groups.
 */
#include "RunnerTuning.h"
#include "RunnerTemplate.h"
#include "ConfigSection.h"
#include "ContentFile.h"
#include "flow/SaveKeys.h"
#include <algorithm>
#include <nlohmann/json.hpp>

namespace {
using nlohmann::json;

// Holds the index to 0..10. CheckWhole later uses these values to index a fixed array without a
// bounds test of its own, so this range is what keeps that access valid.
int ReadPartIndex(const ConfigSection& s, const std::string& field, const json& v) {
    return s.Int(field, v, 0, RunnerTuning::kPartCount - 1);
}

// Each element is read under a field name extended with its position, so nested lists build up a
// full path: the first entry of the second group is "partsGroups[1][0]". An empty list is accepted
// and gives an empty vector.
std::vector<int> ReadIndexList(const ConfigSection& s, const std::string& field, const json& v) {
    if (!v.is_array()) s.Fail(field, "must be a list of part indices");
    std::vector<int> out;
    for (size_t i = 0; i < v.size(); ++i) out.push_back(ReadPartIndex(s, field + "[" + std::to_string(i) + "]", v[i]));
    return out;
}

// A tier: a list of groups, each a list of part indices ([[0], [2, 3]]).
std::vector<std::vector<int>> ReadGroups(const ConfigSection& s, const std::string& field, const json& v) {
    if (!v.is_array()) s.Fail(field, "must be a list of groups, each a list of part indices ([[0], [2, 3]])");
    std::vector<std::vector<int>> out;
    for (size_t i = 0; i < v.size(); ++i) out.push_back(ReadIndexList(s, field + "[" + std::to_string(i) + "]", v[i]));
    return out;
}

// Overwrites the fields named in the section and leaves the others as they were in `part`, so an
// entry may hold just what differs. A tier or dependency list that is given replaces the old one
// whole; nothing is merged.
void ReadPart(const ConfigSection& s, RunnerTuning::Part& part) {
    for (const auto& [key, value] : s.Fields()) {
        if (key == "limb") {
            part.limb = s.Text(key, *value);
            const auto& limbs = RunnerLimbNames();
            // The match is exact, including case and the dot: "shin.l" is refused. Whether two
            // parts claim the same limb can't be judged here, since the other parts may not be
            // read yet; CheckWhole does that.
            if (std::find(limbs.begin(), limbs.end(), part.limb) == limbs.end()) {
                std::string known;
                for (const char* name : limbs) known += std::string(known.empty() ? "" : ", ") + name;
                s.Fail(key, "\"" + part.limb + "\" is not a limb of the figure (" + known + ")");
            }
        } else if (key == "listenerId") {
            part.listenerId = s.Int(key, *value, 0, 1 << 30);
        } else if (key == "hasBone") {
            part.hasBone = s.Bool(key, *value);
        } else if (key == "isHead") {
            part.isHead = s.Bool(key, *value);
        } else if (key == "shouldEmit") {
            part.shouldEmit = s.Bool(key, *value);
        } else if (key == "firstTier") {
            part.firstTier = ReadGroups(s, key, *value);
        } else if (key == "secondTier") {
            part.secondTier = ReadGroups(s, key, *value);
        } else if (key == "finalTier") {
            part.finalTier = ReadGroups(s, key, *value);
        } else if (key == "dependency") {
            part.dependency = ReadIndexList(s, key, *value);
        } else {
            // This list is written by hand, so a key added as a branch above needs its name here
            // too.
            s.Unknown(key, "limb, listenerId, hasBone, isHead, shouldEmit, firstTier, secondTier, finalTier, dependency");
        }
    }
}

// Checks what no single field can show and throws ConfigError at the first rule broken.
void CheckWhole(const RunnerTuning& t, const std::string& file) {
    auto fail = [&](const std::string& element, const std::string& field, const std::string& message) {
        throw ConfigError({file, element, field, message});
    };
    // The larger of the two counts is the minimum: octavesCount 5 still needs 8 colours. The
    // reader caps octavesCount at 8, so its own term starts to matter if that cap is raised.
    if (static_cast<int>(t.bodyColors.size()) < std::max(t.octavesCount, 8)) {
        fail("", "bodyColors", "'bodyColors' needs at least 8 colours (and at least octavesCount); it has " +
                                   std::to_string(t.bodyColors.size()));
    }
    // The braces zero both tallies; the counting below depends on it.
    std::array<int, RunnerTuning::kPartCount> limbUses{}, grouped{};
    const auto& limbs = RunnerLimbNames();
    for (size_t i = 0; i < t.parts.size(); ++i) {
        const std::string part = "parts[" + std::to_string(i) + "]";
        const auto it = std::find(limbs.begin(), limbs.end(), t.parts[i].limb);
        // Catches a part whose limb is still empty. The throw also keeps the end iterator from
        // being turned into index 11 on the next line, one past the tally.
        if (it == limbs.end()) fail(part, "limb", "needs a 'limb'");
        // With 11 parts, 11 limbs and no repeats, each limb ends up carrying exactly one part. If
        // parts 0 and 1 both name "Shin.R", the error lands on parts[1], the later one.
        if (++limbUses[static_cast<size_t>(it - limbs.begin())] > 1) {
            fail(part, "limb", "'limb' \"" + t.parts[i].limb + "\" carries another part already");
        }
    }
    for (const auto& group : t.partsGroups) {
        for (int index : group) {
            // The tally runs across all groups, so a repeat inside one group, such as [[2, 2]], is
            // refused as well.
            if (++grouped[static_cast<size_t>(index)] > 1) {
                fail("", "partsGroups", "'partsGroups': part " + std::to_string(index) + " is in more than one group");
            }
        }
    }
    // Together with the test above, this makes the groups a partition: each index from 0 to 10
    // appears once. An empty 'partsGroups' list reads without complaint and is stopped here, at
    // part 0.
    for (int i = 0; i < RunnerTuning::kPartCount; ++i) {
        if (grouped[static_cast<size_t>(i)] == 0) {
            fail("", "partsGroups", "'partsGroups': part " + std::to_string(i) +
                                        " is in no group (a part outside every group never empties in the final roll)");
        }
    }
}
// Beyond these a value is a slip: a chain longer than the runner is tall, or links that tip a turn a frame.
void ReadLooseEnd(const ConfigSection& s, RunnerTuning::LooseEnd& end) {
    for (const auto& [key, value] : s.Fields()) {
        if (key == "links") {
            end.links = s.Int(key, *value, 0, 16);
        } else if (key == "linkLength") {
            end.linkLength = s.Float(key, *value, 0.0, 0.5, true);
        } else if (key == "thickness") {
            end.thickness = s.Float(key, *value, 0.0, 0.5, true);
        } else if (key == "elasticity") {
            end.elasticity = s.Float(key, *value, -200.0, 200.0);
        } else if (key == "slackness") {
            end.slackness = s.Float(key, *value, 0.0, 1.0);
        } else if (key == "bendFirstChildOnly") {
            end.bendFirstChildOnly = s.Bool(key, *value);
        } else if (key == "inverted") {
            end.inverted = s.Bool(key, *value);
        } else {
            s.Unknown(key, "links, linkLength, thickness, elasticity, slackness, bendFirstChildOnly, inverted");
        }
    }
}
}  // namespace

// `sourceName` is the label that errors carry; the text itself need not come from a file.
RunnerTuning RunnerTuning::FromJsonText(const std::string& text, const std::string& sourceName) {
    const json j = ContentFile::Parse(text, sourceName);
    const ConfigSection s(j, sourceName);
    // The ranges keep every value where the runner still plays and its meshes stay small: beyond them a
    // value is a typing slip (windingsPerUnit 1e9 would ask for billions of coil vertices).
    RunnerTuning t;
    for (const auto& [key, value] : s.Fields()) {
        const json& v = *value;
        if (key == "maxScaleReachingTime") {
            t.maxScaleReachingTime = s.Float(key, v, 0.0, 60.0, true);
        } else if (key == "maxScale") {
            t.maxScale = s.Float(key, v, 0.0, 5.0);
        } else if (key == "movementDamp") {
            t.movementDamp = s.Float(key, v, 0.0, 100.0, true);
        } else if (key == "steeringSensitivity") {
            // The bounds are the SaveKeys constants, so changing them there changes what this key
            // accepts.
            t.steeringSensitivity = s.Int(key, v, SaveKeys::kMinSteering, SaveKeys::kMaxSteering);
        } else if (key == "health") {
            t.health = s.Float(key, v, 0.0, 100.0, true);
        } else if (key == "shouldDie") {
            t.shouldDie = s.Bool(key, v);
        } else if (key == "emissionRate") {
            t.emissionRate = s.Float(key, v, 0.005, 10.0);
        } else if (key == "maxSplinePoints") {
            t.maxSplinePoints = s.Int(key, v, 2, 1000);
        } else if (key == "windingsPerUnit") {
            t.windingsPerUnit = s.Float(key, v, 0.0, 60.0, true);
        } else if (key == "octavesCount") {
            t.octavesCount = s.Int(key, v, 2, 8);
        } else if (key == "bodyColors") {
            if (!v.is_array() || v.size() > 64) s.Fail(key, "must be a list of up to 64 colours, bottom of the body first");
            // Without the clear, the listed colours would be appended to any already in `t`: 8
            // there and 8 listed would make 16, with the old ones at the bottom of the body. A
            // list that is too short passes here and is refused by CheckWhole.
            t.bodyColors.clear();
            for (size_t i = 0; i < v.size(); ++i) t.bodyColors.push_back(s.Tint(key + "[" + std::to_string(i) + "]", v[i]));
        } else if (key == "boneColor") {
            t.boneColor = s.Tint(key, v);
        } else if (key == "powerUpTime") {
            t.powerUpTime = s.Float(key, v, 0.5, 60.0);
        } else if (key == "magnetRadius") {
            t.magnetRadius = s.Float(key, v, 0.5, 40.0);
        } else if (key == "shieldRadius") {
            t.shieldRadius = s.Float(key, v, 0.5, 10.0);
        } else if (key == "rollBallEmptyShare") {
            t.rollBallEmptyShare = s.Float(key, v, 0.05, 1.0);
        } else if (key == "parts") {
            // The exact count matters because the loop below writes t.parts[i] into a fixed array.
            // To change one part, the list still needs 11 entries, but the others can be empty
            // objects, which leave their parts untouched.
            if (!v.is_array() || v.size() != static_cast<size_t>(kPartCount)) {
                s.Fail(key, "must list exactly 11 parts, index 0 (bottom) to 10 (the head)");
            }
            for (size_t i = 0; i < v.size(); ++i) ReadPart(ConfigSection(v[i], sourceName, "parts[" + std::to_string(i) + "]"), t.parts[i]);
        } else if (key == "partsGroups") {
            t.partsGroups = ReadGroups(s, key, v);
        } else if (key == "looseEnd") {
            ReadLooseEnd(ConfigSection(v, sourceName, key), t.looseEnd);
        } else {
            s.Unknown(key, "maxScaleReachingTime, maxScale, movementDamp, steeringSensitivity, health, shouldDie, emissionRate, maxSplinePoints, "
                           "windingsPerUnit, octavesCount, bodyColors, boneColor, powerUpTime, magnetRadius, shieldRadius, rollBallEmptyShare, parts, "
                           "partsGroups, looseEnd");
        }
    }
    // Has to follow the loop: two parts may swap limbs, and midway through reading both would
    // briefly name the same one.
    CheckWhole(t, sourceName);
    return t;
}

RunnerTuning RunnerTuning::LoadFromFolder(const std::filesystem::path& configFolder) {
    const auto file = configFolder / "runner.json";
    return FromJsonText(ContentFile::ReadText(file), ContentFile::Label(file));
}

// Ordered from the bottom of the body up, darker blue to lighter. Eight is the fewest CheckWhole
// accepts, so dropping one makes this set fail.
std::vector<Color> RunnerTuning::DefaultBodyColors() {
    return {Color::FromBytes(40, 96, 214),  Color::FromBytes(52, 112, 228), Color::FromBytes(64, 128, 240),
            Color::FromBytes(78, 144, 250), Color::FromBytes(96, 160, 255), Color::FromBytes(116, 176, 255),
            Color::FromBytes(138, 192, 255), Color::FromBytes(160, 208, 255)};
}

// A row's position is its part index, and the tiers, the dependencies and DefaultGroups all use
// those numbers. Moving a row means renumbering every one of them.
std::array<RunnerTuning::Part, RunnerTuning::kPartCount> RunnerTuning::DefaultParts() {
    using Tier = std::vector<std::vector<int>>;
    const std::vector<int> legs{0, 1, 2, 3}, arms{6, 7, 8, 9};
    // Sets the fields that differ from row to row; hasBone, isHead and shouldEmit keep the values
    // a new Part starts with.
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
    // Each first tier is the part itself, and the later tiers name other parts: Shin.L (0) goes to
    // its thigh (2), then the pelvis (4). Brace depth matters: {{2}, {3}} is two groups of one
    // part, while {{2, 3}} would be one group of two. Left and right limbs share a listenerId.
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
    // The index must stay that of the "Head" row.
    parts[10].isHead = true;
    return parts;
}

// Runs from the head down to the shins, with left and right limbs paired. All 11 parts appear
// once, as CheckWhole demands.
std::vector<std::vector<int>> RunnerTuning::DefaultGroups() { return {{10}, {8, 9}, {6, 7}, {5}, {4}, {2, 3}, {0, 1}}; }

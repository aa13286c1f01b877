#include "CookedRunner.h"
#include "CookerSettings.h"
#include "RunnerFigure.h"
#include "StartupConfig.h"
#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {
using nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw ConfigError(where + ": " + what); }

// Four decimals, never "-0.0000": the same number always gives the same text.
void AppendFixed(std::string& out, float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 4);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    if (text == "-0.0000") text = "0.0000";
    out += text;
}

CookedRunner::Point ReadPoint(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 6) Fail(where, "must be six numbers [x, y, z, nx, ny, nz]");
    float n[6];
    for (size_t i = 0; i < 6; ++i) {
        if (!v[i].is_number()) Fail(where, "must be six numbers [x, y, z, nx, ny, nz]");
        n[i] = v[i].get<float>();
        if (!std::isfinite(n[i]) || std::fabs(n[i]) > 100.0f) Fail(where, "holds a number out of the figure's reach");
    }
    CookedRunner::Point p{{n[0], n[1], n[2]}, {n[3], n[4], n[5]}};
    if (p.normal.magnitude() < 0.5f) Fail(where, "has no normal (nx, ny, nz must be a unit vector)");
    return p;
}

CookedRunner& InstalledYarn() {
    static CookedRunner yarn;
    return yarn;
}
}  // namespace

const std::vector<CookedRunner::Point>* CookedRunner::Find(std::string_view limb) const {
    for (const Part& part : parts) {
        if (part.limb == limb) return &part.points;
    }
    return nullptr;
}

std::string CookedRunner::ToText(const CookerSettings& settings) const {
    std::string out;
    out += "{\n";
    out += "  \"_comment\": \"The runner's yarn, wound round its body-part meshes by skein --cook-runner with the "
           "settings below (assets/config/cooker.json). Each point is [x, y, z, nx, ny, nz] in its limb's joint "
           "space, runner units, path start first. Do not edit by hand: cook again.\",\n";
    out += "  \"cooker\": {\"rotationSpeed\": ";
    AppendFixed(out, settings.rotationSpeed);
    out += ", \"heightSpeed\": ";
    AppendFixed(out, settings.heightSpeed);
    out += ", \"pointDistance\": ";
    AppendFixed(out, settings.pointDistance);
    out += ", \"halvePoints\": ";
    out += settings.halvePoints ? "true" : "false";
    out += "},\n";
    out += "  \"parts\": [\n";
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        out += "    {\"limb\": \"" + part.limb + "\", \"points\": [\n";
        for (size_t k = 0; k < part.points.size(); ++k) {
            const Point& p = part.points[k];
            out += "      [";
            const float values[6] = {p.position.x, p.position.y, p.position.z, p.normal.x, p.normal.y, p.normal.z};
            for (int v = 0; v < 6; ++v) {
                if (v > 0) out += ", ";
                AppendFixed(out, values[v]);
            }
            out += k + 1 < part.points.size() ? "],\n" : "]\n";
        }
        out += i + 1 < parts.size() ? "    ]},\n" : "    ]}\n";
    }
    out += "  ]\n}\n";
    return out;
}

CookedRunner CookedRunner::FromJsonText(const std::string& text, const std::string& sourceName) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        throw ConfigError(sourceName + ": not valid JSON (" + e.what() + "); cook it again with skein --cook-runner");
    }
    if (!j.is_object()) throw ConfigError(sourceName + ": the top level must be an object");
    const auto partsIt = j.find("parts");
    if (partsIt == j.end() || !partsIt->is_array()) Fail(sourceName, "needs 'parts', a list of {\"limb\", \"points\"}");

    CookedRunner cooked;
    cooked.source = sourceName;
    for (size_t i = 0; i < partsIt->size(); ++i) {
        const json& entry = (*partsIt)[i];
        std::string where = sourceName + ": part " + std::to_string(i);
        if (!entry.is_object()) Fail(where, "must be an object with 'limb' and 'points'");
        const auto limb = entry.find("limb");
        const auto points = entry.find("points");
        if (limb == entry.end() || !limb->is_string()) Fail(where, "needs 'limb', one of the runner's limb names");
        Part part;
        part.limb = limb->get<std::string>();
        where += " (" + part.limb + ")";
        if (!RunnerFigure::IsLimb(part.limb)) Fail(where, "is not a limb of the runner (Shin.L … Head)");
        if (cooked.Find(part.limb) != nullptr) Fail(where, "comes twice");
        if (points == entry.end() || !points->is_array() || points->size() < 2) Fail(where, "needs 'points', at least two");
        part.points.reserve(points->size());
        for (size_t k = 0; k < points->size(); ++k) part.points.push_back(ReadPoint((*points)[k], where + ": point " + std::to_string(k)));
        cooked.parts.push_back(std::move(part));
    }
    for (const RunnerFigure::Limb& limb : RunnerFigure::Limbs()) {
        if (cooked.Find(limb.name) == nullptr) Fail(sourceName, std::string("has no yarn for '") + limb.name + "'; cook it again with skein --cook-runner");
    }
    return cooked;
}

std::optional<CookedRunner> CookedRunner::LoadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file);
    if (!in) throw ConfigError(file.string() + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return FromJsonText(ss.str(), file.string());
}

std::filesystem::path CookedRunner::DefaultFile(const std::filesystem::path& configFolder) {
    return (configFolder / ".." / "runner" / "cooked.json").lexically_normal();
}

const CookedRunner& CookedRunner::Installed() { return InstalledYarn(); }

void CookedRunner::Install(CookedRunner cooked) { InstalledYarn() = std::move(cooked); }

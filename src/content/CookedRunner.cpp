#include "CookedRunner.h"
#include "ConfigSection.h"
#include "ContentFile.h"
#include "RunnerFigure.h"
#include <charconv>
#include <nlohmann/json.hpp>

namespace {
using nlohmann::json;

// Every point lies on the figure, which fits in a few units of its joints.
constexpr double kMaxCoordinate = 10.0;
constexpr size_t kMaxPoints = 100000;  // a part; a cook at the slowest allowed settings winds far fewer

// Four decimals, never "-0.0000": the same number always gives the same text.
void AppendFixed(std::string& out, float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 4);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    if (text == "-0.0000") text = "0.0000";
    out += text;
}

CookedRunner::Point ReadPoint(const ConfigSection& s, const std::string& field, const json& v) {
    constexpr const char* kShape = "must be six numbers [x, y, z, nx, ny, nz]";
    if (!v.is_array() || v.size() != 6) s.Fail(field, kShape);
    float n[6];
    for (size_t i = 0; i < 6; ++i) n[i] = s.Float(field, v[i], -kMaxCoordinate, kMaxCoordinate);
    CookedRunner::Point p{{n[0], n[1], n[2]}, {n[3], n[4], n[5]}};
    // Written with four decimals, a unit normal comes back within a thousandth of unit length.
    const float length = p.normal.magnitude();
    if (!(length > 0.9f && length < 1.1f)) s.Fail(field, "has no unit normal (nx, ny, nz)");
    p.normal = p.normal / length;
    return p;
}

CookedRunner::Part ReadPart(const ConfigSection& s, const CookedRunner& sofar) {
    CookedRunner::Part part;
    const json* limb = s.Find("limb");
    const json* points = s.Find("points");
    if (limb == nullptr) s.Fail("limb", "is missing: each part names its limb");
    part.limb = s.Text("limb", *limb);
    if (!RunnerFigure::IsLimb(part.limb)) s.Fail("limb", "\"" + part.limb + "\" is not a limb of the runner (Shin.L … Head)");
    if (sofar.Find(part.limb) != nullptr) s.Fail("limb", "\"" + part.limb + "\" comes twice");
    for (const auto& [key, value] : s.Fields()) {
        if (key != "limb" && key != "points") s.Unknown(key, "limb, points");
    }
    if (points == nullptr || !points->is_array() || points->size() < 2 || points->size() > kMaxPoints) {
        s.Fail("points", "must be a list of 2 to " + std::to_string(kMaxPoints) + " points");
    }
    part.points.reserve(points->size());
    for (size_t k = 0; k < points->size(); ++k) part.points.push_back(ReadPoint(s, "points[" + std::to_string(k) + "]", (*points)[k]));
    return part;
}
}  // namespace

std::size_t CookedRunner::pointCount() const {
    std::size_t n = 0;
    for (const Part& part : parts) n += part.points.size();
    return n;
}

const std::vector<CookedRunner::Point>* CookedRunner::Find(std::string_view limb) const {
    for (const Part& part : parts) {
        if (part.limb == limb) return &part.points;
    }
    return nullptr;
}

std::string CookedRunner::ToText() const {
    std::string out;
    out.reserve(64 * pointCount() + 1024);
    out += "{\n";
    out += "  \"_comment\": \"The runner's yarn, wound round its body-part meshes by skein --cook-runner with the "
           "settings below (assets/config/cooker.json). Each point is [x, y, z, nx, ny, nz] in its limb's joint "
           "space, runner units, path start first. Do not edit by hand: cook again.\",\n";
    out += "  \"cooker\": {\"rotationSpeed\": ";
    AppendFixed(out, cooker.rotationSpeed);
    out += ", \"heightSpeed\": ";
    AppendFixed(out, cooker.heightSpeed);
    out += ", \"pointDistance\": ";
    AppendFixed(out, cooker.pointDistance);
    out += ", \"halvePoints\": ";
    out += cooker.halvePoints ? "true" : "false";
    out += "},\n";
    out += "  \"parts\": [\n";
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        out += "    {\"limb\": \"" + part.limb + "\", \"points\": [\n";
        for (size_t k = 0; k < part.points.size(); ++k) {
            const Point& p = part.points[k];
            const float values[6] = {p.position.x, p.position.y, p.position.z, p.normal.x, p.normal.y, p.normal.z};
            out += "      [";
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
    const json j = ContentFile::Parse(text, sourceName);
    const ConfigSection top(j, sourceName);
    CookedRunner cooked;
    cooked.source = sourceName;
    const json* parts = nullptr;
    for (const auto& [key, value] : top.Fields()) {
        if (key == "cooker") {
            cooked.cooker = CookerSettings::Read(ConfigSection(*value, sourceName, key));
        } else if (key == "parts") {
            parts = value;
        } else {
            top.Unknown(key, "cooker, parts");
        }
    }
    if (parts == nullptr || !parts->is_array()) top.Fail("parts", "must be a list of {\"limb\", \"points\"}, one per limb");
    for (size_t i = 0; i < parts->size(); ++i) {
        cooked.parts.push_back(ReadPart(ConfigSection((*parts)[i], sourceName, "parts[" + std::to_string(i) + "]"), cooked));
    }
    for (const RunnerFigure::Limb& limb : RunnerFigure::Limbs()) {
        if (cooked.Find(limb.name) == nullptr) {
            top.Fail("parts", std::string("has no yarn for \"") + limb.name + "\"; cook it again with skein --cook-runner");
        }
    }
    return cooked;
}

std::optional<CookedRunner> CookedRunner::LoadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    return FromJsonText(ContentFile::ReadText(file), ContentFile::Label(file));
}

std::filesystem::path CookedRunner::FileIn(const std::filesystem::path& assetsFolder) {
    return assetsFolder / "runner" / "cooked.json";
}

/*
 * Turns a pair of shader sources into a family of programs, one slot per combination of feature
 * values. Init sizes the slot arrays and builds slot 0, Key packs values into a slot number, and
 * Get returns that slot's program, calling Source to write the defines when it has to compile. Key
 * and Source must walk the features in the same order with the same shifts, or a program would be
 * built for other values than its key says. After Release there are no slots, so Get gives null
 * until the next Init.
 */
#include "GlProgramVariants.h"
#include <fmt/format.h>
#include <utility>

bool GlProgramVariants::Init(const char* name, const char* vertexSource, const char* fragmentSource,
                             std::vector<Feature> features, std::vector<const char*> uniforms) {
    Release();
    _name = name;
    _vertex = vertexSource;
    _fragment = fragmentSource;
    _features = std::move(features);
    _uniformNames = std::move(uniforms);
    int bits = 0;
    for (const Feature& f : _features) bits += f.bits;
    _variants.resize(size_t{1} << bits);
    _failed.assign(_variants.size(), 0);
    return Get(0) != nullptr;
}

void GlProgramVariants::Release() {
    _variants.clear();  // each program releases itself
    _failed.clear();
    _error.clear();
}

uint32_t GlProgramVariants::Key(std::initializer_list<uint32_t> values) const {
    uint32_t key = 0;
    int shift = 0;
    size_t i = 0;
    for (uint32_t value : values) {
        if (i >= _features.size()) break;
        const int bits = _features[i++].bits;
        // The shift grows by the widths already packed: with widths 1, 2, 2 the values {1, 2, 3}
        // give 1 + (2 << 1) + (3 << 3) = 29. Features without a given value stay 0.
        key |= (value & ((1u << bits) - 1u)) << shift;
        shift += bits;
    }
    return key;
}

std::string GlProgramVariants::Source(const std::string& source, uint32_t key) const {
    const size_t lineEnd = source.find('\n');
    const size_t split = lineEnd == std::string::npos ? source.size() : lineEnd + 1;
    std::string defines;
    int shift = 0;
    for (const Feature& f : _features) {
        defines += fmt::format("#define {} {}\n", f.name, (key >> shift) & ((1u << f.bits) - 1u));
        shift += f.bits;
    }
    return source.substr(0, split) + defines + source.substr(split);
}

GlProgramVariants::Variant* GlProgramVariants::Get(uint32_t key) {
    if (key >= _variants.size()) return nullptr;
    if (_variants[key]) return _variants[key].get();
    if (_failed[key] != 0) return nullptr;
    auto variant = std::make_unique<Variant>();
    const std::string vertex = Source(_vertex, key), fragment = Source(_fragment, key);
    const std::string name = fmt::format("{} {:#x}", _name, key);
    if (!variant->program.Build(name.c_str(), vertex.c_str(), fragment.c_str())) {
        _error = variant->program.error();
        _failed[key] = 1;
        return nullptr;
    }
    variant->uniforms.reserve(_uniformNames.size());
    for (const char* uniform : _uniformNames) variant->uniforms.push_back(variant->program.Uniform(uniform));
    // The variant lives on the heap and its slot is not refilled, so the pointer handed out holds
    // until Release or the next Init.
    _variants[key] = std::move(variant);
    return _variants[key].get();
}

std::string GlProgramVariants::VerifyUniforms() const {
    for (const auto& variant : _variants) {
        if (!variant) continue;
        if (std::string problem = variant->program.VerifyUniforms(); !problem.empty()) return problem;
    }
    return {};
}

size_t GlProgramVariants::compiled() const {
    size_t n = 0;
    for (const auto& variant : _variants) n += variant ? 1 : 0;
    return n;
}

#pragma once
#include "GlProgram.h"
#include <GLES3/gl3.h>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// The programs of one pair of shader sources, one per set of features, each compiled with a line of
// `#define NAME value` per feature after the sources' `#version` line, so that a draw runs only the code
// its material needs. A software rasteriser executes both sides of a branch on a uniform for every
// pixel, taken or not: a program whose options are uniforms costs as much as all its options together.
//
// A feature set is a key: the features' values packed in order, each in its own number of bits. A
// program is compiled the first time its key is asked for and kept; later lookups index an array and
// allocate nothing. Uniform locations are looked up once per program, in the order the names were given.
class GlProgramVariants {
public:
    struct Feature {
        const char* name;  // the macro the sources test
        int bits;          // its values are 0 … 2^bits − 1
    };
    struct Variant {
        GlProgram program;
        std::vector<GLint> uniforms;  // locations, in the order of Init's names; −1 where compiled out
        uint64_t stamp = 0;           // free for the user: which view last set this program's shared values
        GLint operator[](size_t uniform) const { return uniforms[uniform]; }
    };

    GlProgramVariants() = default;
    GlProgramVariants(const GlProgramVariants&) = delete;
    GlProgramVariants& operator=(const GlProgramVariants&) = delete;

    // Keeps the sources and builds the program of key 0, so that a fault in the sources shows at once.
    // False with `error()` set.
    bool Init(const char* name, const char* vertexSource, const char* fragmentSource, std::vector<Feature> features,
              std::vector<const char*> uniforms);
    void Release();

    // The key of the given feature values, in the order of Init's features; values too large are cut.
    uint32_t Key(std::initializer_list<uint32_t> values) const;
    // The program of `key`, compiled if this is the first time; null when it does not compile (the
    // compiler's log is then in `error()`, and asking again does not compile again).
    Variant* Get(uint32_t key);

    // Every compiled program's uniforms agree with what was last set (see GlProgram); empty when so.
    std::string VerifyUniforms() const;
    size_t compiled() const;  // programs compiled so far (tests)
    const std::string& error() const { return _error; }

private:
    std::string Source(const std::string& source, uint32_t key) const;

    std::string _name;
    std::string _vertex;
    std::string _fragment;
    std::vector<Feature> _features;
    std::vector<const char*> _uniformNames;
    std::vector<std::unique_ptr<Variant>> _variants;  // by key
    std::vector<uint8_t> _failed;                     // by key: compiled and failed
    std::string _error;
};

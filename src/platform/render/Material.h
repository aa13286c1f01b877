#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Which family of shader the window front end draws a material with.
enum class ShaderKind { Lit, Unlit, Yarn, Sky, UI };

enum class MaterialPropertyType { Color, Float, Int, Vector, Texture };

// One named value of a material ("_BaseColor", "_ShinePos", "_IsFever", "_Offset", "_MainTex").
struct MaterialProperty {
    std::string name;
    MaterialPropertyType type = MaterialPropertyType::Float;
    Vector4 vector;       // a colour as (r, g, b, a), a vector, or a float in x
    int intValue = 0;
    std::string texture;  // texture name, for Texture properties
};

// A shared set of named shader properties. Renderers hold materials by std::shared_ptr, so changing a
// property of a material changes every renderer that uses it; Renderer::material() gives a renderer its
// own copy instead. Setting a property that already exists allocates nothing, so per-frame writes
// ("_Offset" scrolling, "_ShinePos") are free of allocations.
//
// Reading a property the material does not have gives a safe default (black, 0, zero vector, empty
// name). Floats and ints read each other (an int read of a float truncates toward zero).
class Material {
public:
    std::string name = "Material";
    ShaderKind shader = ShaderKind::Lit;
    int renderQueue = 2000;  // draw order among materials: 2000 opaque, 3000 transparent, 4000 overlay

    Material() = default;
    Material(std::string name_, ShaderKind shader_) : name(std::move(name_)), shader(shader_) {}

    static std::shared_ptr<Material> Create(std::string name = "Material", ShaderKind shader = ShaderKind::Lit);
    // A copy with the same properties, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

    void SetColor(std::string_view property, const Color& c);
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float v);
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int v);
    int GetInt(std::string_view property) const;
    void SetVector(std::string_view property, const Vector4& v);
    Vector4 GetVector(std::string_view property) const;
    void SetTexture(std::string_view property, std::string_view textureName);
    const std::string& GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    // The main colour, "_BaseColor".
    Color color() const { return GetColor(kBaseColor); }
    void SetColor(const Color& c) { SetColor(kBaseColor, c); }

    const std::vector<MaterialProperty>& properties() const { return _properties; }
    // Counts property changes, so a front end re-uploads only materials that changed.
    uint64_t version() const { return _version; }

    static constexpr std::string_view kBaseColor = "_BaseColor";

private:
    const MaterialProperty* Find(std::string_view property) const;
    MaterialProperty& FindOrAdd(std::string_view property, MaterialPropertyType type);

    std::vector<MaterialProperty> _properties;
    uint64_t _version = 0;
};

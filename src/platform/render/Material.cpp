/*
 * Stores shader properties in a small list searched linearly by name. Setters go through
 * FindOrAdd, which also advances the version; getters go through Find and supply a default when
 * the name is absent. A property keeps separate slots for vector, integer and texture values, and
 * its type tells the numeric getters which slot is current.
 */
#include "Material.h"

std::shared_ptr<Material> Material::Create(std::string name, ShaderKind shader) {
    return std::make_shared<Material>(std::move(name), shader);
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    // The copy counts its own changes from 0, so equal versions on two materials do not mean equal
    // contents.
    copy->_version = 0;
    return copy;
}

const MaterialProperty* Material::Find(std::string_view property) const {
    for (const MaterialProperty& p : _properties) {
        if (p.name == property) return &p;
    }
    return nullptr;
}

MaterialProperty& Material::FindOrAdd(std::string_view property, MaterialPropertyType type) {
    // The version advances on every set, even when the value stays the same. Writing the public
    // fields, such as renderQueue, does not advance it.
    ++_version;
    for (MaterialProperty& p : _properties) {
        if (p.name == property) {
            // Setting an existing name under another type changes the type but leaves the other
            // slots as they were.
            p.type = type;
            return p;
        }
    }
    // Adding may move the whole list, so references to properties or to texture names obtained
    // earlier must not be kept across the set of a new name.
    MaterialProperty& p = _properties.emplace_back();
    p.name = std::string(property);
    p.type = type;
    return p;
}

void Material::SetColor(std::string_view property, const Color& c) {
    FindOrAdd(property, MaterialPropertyType::Color).vector = Vector4(c.r, c.g, c.b, c.a);
}

Color Material::GetColor(std::string_view property) const {
    const MaterialProperty* p = Find(property);
    if (p == nullptr) return Color::black();
    return {p->vector.x, p->vector.y, p->vector.z, p->vector.w};
}

void Material::SetFloat(std::string_view property, float v) {
    FindOrAdd(property, MaterialPropertyType::Float).vector = Vector4(v, 0, 0, 0);
}

float Material::GetFloat(std::string_view property) const {
    const MaterialProperty* p = Find(property);
    if (p == nullptr) return 0.0f;
    return p->type == MaterialPropertyType::Int ? static_cast<float>(p->intValue) : p->vector.x;
}

void Material::SetInt(std::string_view property, int v) {
    MaterialProperty& p = FindOrAdd(property, MaterialPropertyType::Int);
    p.intValue = v;
    // The value is mirrored into the vector so that GetVector and GetColor see it too.
    p.vector = Vector4(static_cast<float>(v), 0, 0, 0);
}

int Material::GetInt(std::string_view property) const {
    const MaterialProperty* p = Find(property);
    if (p == nullptr) return 0;
    // The type decides because intValue can be stale: after SetInt 7 and SetFloat 2.5, intValue is
    // still 7 but this returns 2.
    return p->type == MaterialPropertyType::Int ? p->intValue : static_cast<int>(p->vector.x);
}

void Material::SetVector(std::string_view property, const Vector4& v) {
    FindOrAdd(property, MaterialPropertyType::Vector).vector = v;
}

Vector4 Material::GetVector(std::string_view property) const {
    const MaterialProperty* p = Find(property);
    return p != nullptr ? p->vector : Vector4();
}

void Material::SetTexture(std::string_view property, std::string_view textureName) {
    FindOrAdd(property, MaterialPropertyType::Texture).texture.assign(textureName);
}

const std::string& Material::GetTexture(std::string_view property) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kNone;
    const MaterialProperty* p = Find(property);
    return p != nullptr ? p->texture : kNone;
}

bool Material::HasProperty(std::string_view property) const { return Find(property) != nullptr; }

#include "Light.h"
#include <algorithm>

namespace {
// Never destroyed: the world that owns the components may outlive any static here at exit.
std::vector<Light*>& Registry() {
    static auto* lights = new std::vector<Light*>();
    return *lights;
}
}  // namespace

Light::Light() { Registry().push_back(this); }

Light::~Light() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Light*>& Light::all() { return Registry(); }

#include "WorldText.h"
#include <algorithm>

namespace {
// Never destroyed: the world that owns the components may outlive any static here at exit.
std::vector<WorldText*>& Registry() {
    static auto* texts = new std::vector<WorldText*>();
    return *texts;
}
}  // namespace

WorldText::WorldText() { Registry().push_back(this); }

WorldText::~WorldText() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<WorldText*>& WorldText::all() { return Registry(); }

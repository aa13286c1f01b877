#include "BlobShadow.h"
#include <algorithm>

namespace {
// Never destroyed: the world that owns the components may outlive any static here at exit.
std::vector<BlobShadow*>& Registry() {
    static auto* shadows = new std::vector<BlobShadow*>();
    return *shadows;
}
}  // namespace

BlobShadow::BlobShadow() { Registry().push_back(this); }

BlobShadow::~BlobShadow() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<BlobShadow*>& BlobShadow::all() { return Registry(); }

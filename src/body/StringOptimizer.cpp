#include "StringOptimizer.h"
#include "platform/spline/SplineComputer.h"
#include <vector>

void StringOptimizer::Start() {
    auto* path = GetComponent<SplineComputer>();
    if (path == nullptr) return;
    const int n = path->pointCount();
    // (n + 1) / 2 places: n / 2 for an even count, and room for the last point of an odd one.
    std::vector<SplinePoint> kept(static_cast<size_t>((n + 1) / 2));
    for (int i = 0; i < n; i += 2) kept[static_cast<size_t>(i / 2)] = path->GetPoint(i, SplineComputer::Space::World);
    path->SetPoints(kept, SplineComputer::Space::World);
}

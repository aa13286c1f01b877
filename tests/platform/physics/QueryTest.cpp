/*
 * Checks what spatial queries and mesh contacts report for small scenes whose answers can be
 * worked out by hand. The query tests place colliders, then compare the hits, distances, order and
 * counts from Physics with the geometry, including colliders that were moved or resized just
 * before. The shape tests compare world bounds and closest points under scale and rotation. The
 * mesh tests drop bodies on triangle strips and quads, let time run, and read the resting height
 * and the contact log. Parameterised cases carry their scene numbers and expected answers
 * together, so changing one means working out the other again.
 */
#include "PhysicsFixture.h"
#include <glm/gtc/quaternion.hpp>

namespace {
// Slots that are not assigned stay empty strings, which the layer tests use as unnamed layers.
std::array<std::string, 32> GameLayers() {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[8] = "Ground";
    n[9] = "Ramp";
    n[12] = "Yarn";
    return n;
}
}  // namespace

TEST_F(PhysicsTest, LayerNamesComeFromTheTableTheGameSets) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    // "Yarn" is unknown until SetNames installs the table, while "Default" resolves before that.
    EXPECT_EQ(LayerMask::NameToLayer("Yarn"), -1);
    LayerMask::SetNames(GameLayers());
    EXPECT_EQ(LayerMask::NameToLayer("Yarn"), 12);
    EXPECT_EQ(LayerMask::LayerToName(9), "Ramp");
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    // Index 40 lies outside the 32 slots and gives the same empty answer as the unnamed slot 3.
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // Unnamed slots hold empty strings, yet looking up an empty name must not return one of them.
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    // The unknown "Nope" adds no bit, leaving 256 | 512 = 768.
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Ramp", "Nope"}), (1 << 8) | (1 << 9));
}

// One mask and the hit it should give. When layers has entries the test builds the mask from them
// and ignores raw.
struct RayCase {
    const char* name;
    std::vector<std::string> layers;  // empty with `raw` for a raw mask
    int raw;
    const char* expected;  // null: no hit
    float distance;
};

// GoogleTest finds this overload by argument type and uses it to print a failing parameter as its
// name.
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class RayMaskTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

// Along +z from z = −10: Ignored (layer 2) at −8, Yarn (a trigger, layer 12) at −6, Ramp at −3,
// Ground at 0; each a unit box.
TEST_P(RayMaskTest, TheMaskPicksTheNearestColliderOnItsLayers) {
    const RayCase& c = GetParam();
    LayerMask::SetNames(GameLayers());
    // Each object's name doubles as the expected answer, because a collider reports its object's
    // name.
    auto place = [](const char* name, float z, int layer, bool trigger) {
        GameObject* go = Spawn(name, Vector3(0, 0, z));
        go->layer = layer;
        Box(go, Vector3::one(), trigger);
    };
    place("Ignored", -8, 2, false);
    place("Yarn", -6, 12, true);
    place("Ramp", -3, 9, false);
    place("Ground", 0, 8, false);
    int mask = c.raw;
    if (!c.layers.empty()) {
        mask = 0;
        for (const auto& n : c.layers) mask |= LayerMask::GetMask({n});
    }
    RaycastHit hit;
    // The direction has length 2 on purpose: distances must still come out in world units.
    // Ground's near face at z -0.5 is 9.5 from the start, where an unnormalised direction could
    // yield 4.75.
    const bool found = Physics::Raycast(Vector3(0, 0.1f, -10), Vector3(0, 0, 2), 100.0f, mask, hit);
    if (c.expected == nullptr) {
        EXPECT_FALSE(found) << c.name;
        return;
    }
    ASSERT_TRUE(found) << c.name;
    EXPECT_EQ(hit.collider->name(), c.expected) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
    EXPECT_NEAR(hit.point.z, -10 + c.distance, 1e-3f) << c.name;
    // The ray travels towards +z, so the face it meets points back along -z.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f) << c.name;
}

// Each distance is the object's z minus half a unit, measured from -10: Ramp's face at -3.5 gives
// 6.5, Yarn's at -6.5 gives 3.5 and Ignored's at -8.5 gives 1.5. The last two cases expect no hit,
// one because its layer is unused and one because no bit is set.
INSTANTIATE_TEST_SUITE_P(
    Masks, RayMaskTest,
    ::testing::Values(RayCase{"ground only", {"Ground"}, 0, "Ground", 9.5f},
                      RayCase{"ground and ramp", {"Ground", "Ramp"}, 0, "Ramp", 6.5f},
                      RayCase{"default layers skip Ignore Raycast, see triggers", {}, Physics::kDefaultRaycastLayers, "Yarn", 3.5f},
                      RayCase{"all layers", {}, Physics::kAllLayers, "Ignored", 1.5f},
                      RayCase{"a layer nothing is on", {"Water"}, 0, nullptr, 0},
                      RayCase{"empty mask", {}, 0, nullptr, 0}));

TEST_F(PhysicsTest, RaysStopAtTheirLengthSkipTheColliderTheyStartInAndListEveryHitInOrder) {
    Box(Spawn("Near", Vector3(0, 0, 2)));
    Box(Spawn("Far", Vector3(0, 0, 6)));
    // Near's front face is at z 1.5, just beyond the ray's length of 1.4.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 1.4f));
    RaycastHit hit;
    // The ray starts at the centre of Near, so the first collider it may report is Far, whose face
    // is at 5.5.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 2), Vector3::forward(), 10.0f, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider->name(), "Far");

    std::vector<RaycastHit> hits;
    // From z -5 the face at 1.5 is 6.5 away. The return value is the number of hits, and the list
    // runs from nearest to farthest.
    ASSERT_EQ(Physics::RaycastAll(Vector3(0, 0, -5), Vector3::forward(), 100.0f, Physics::kAllLayers, hits), 2);
    EXPECT_EQ(hits[0].collider->name(), "Near");
    EXPECT_NEAR(hits[0].distance, 6.5f, 1e-3f);
    EXPECT_EQ(hits[1].collider->name(), "Far");
}

TEST_F(PhysicsTest, QueriesSeeCollidersWhereCodeJustMovedThem) {
    GameObject* part = Spawn("Part", Vector3(0, 0, 0));
    Box(part);
    // A frame passes with the part at the origin. No frame follows the move below, so the queries
    // themselves have to pick up the new place and scale.
    Frames(1);
    part->transform().SetPosition(Vector3(10, 0, 0));
    part->transform().SetLocalScale(Vector3(1, 4, 1));
    RaycastHit hit;
    // The old place must be empty at once, otherwise a stale collider would still be hit at the
    // origin.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), 10.0f, Physics::kAllLayers, hit));
    // The unit box scaled by 4 in y is 4 high around y 0, which puts its top at 2.
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 5, 0), Vector3::down(), 10.0f, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f) << "scaled with its object";
}

// Scenery that keeps its place but changes size, or moves away and back within a step, is found where
// it is and as big as it is now.
TEST_F(PhysicsTest, SceneryResizedInPlaceOrMovedBackIsFoundAsItIsNow) {
    GameObject* part = Spawn("Part", Vector3(0, 0, 0));
    BoxCollider* box = Box(part);
    Frames(1);
    // Only the size changes and the transform stays put, so watching for movement alone would miss
    // it. The new top is 6 / 2 = 3.
    box->size = Vector3(1, 6, 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), 10.0f, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f) << "resized where it stands";
    part->transform().SetPosition(Vector3(10, 0, 0));
    // A frame runs at each place, so the part spends one at x 10 before it returns. The last ray
    // checks that nothing is left behind there.
    Frames(1);
    part->transform().SetPosition(Vector3(0, 0, 0));
    Frames(1);
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), 10.0f, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f) << "back where it was";
    EXPECT_FALSE(Physics::Raycast(Vector3(10, 5, 0), Vector3::down(), 10.0f, Physics::kAllLayers, hit));
}

TEST_F(PhysicsTest, OverlapSphereSeesTriggersAndSolidsOnItsLayersButNotDisabledOnes) {
    Box(Spawn("Zone", Vector3(1.2f, 0, 0)), Vector3::one(), true);  // its face 0.7 from the centre
    // Its nearest point is 0.5 - 0.2 = 0.3 from the centre. Ramp's top face is 0.7 away and Far's
    // surface 2.5, so a radius of 1 reaches Zone, Pebble and Ramp.
    Ball(Spawn("Pebble", Vector3(0, 0.5f, 0)), 0.2f);
    GameObject* ramp = Spawn("Ramp", Vector3(0, -1.2f, 0));
    ramp->layer = 9;
    Box(ramp);
    Ball(Spawn("Far", Vector3(0, 0, 3)), 0.5f);
    // This ball sits right at the query's centre, so being disabled is the only thing that keeps
    // it out of the result.
    SphereCollider* off = Ball(Spawn("Off", Vector3(0, 0, 0)), 0.1f);
    off->SetEnabled(false);

    std::vector<Collider*> found;
    ASSERT_EQ(Physics::OverlapSphere(Vector3::zero(), 1.0f, Physics::kAllLayers, found), 3);
    // The expected order is the order of spawning, not of distance: Zone at 0.7 comes before
    // Pebble at 0.3.
    EXPECT_EQ(found[0]->name(), "Zone");
    EXPECT_EQ(found[1]->name(), "Pebble");
    EXPECT_EQ(found[2]->name(), "Ramp");
    // Clearing bit 9 drops Ramp alone; the other objects stay on their default layer.
    ASSERT_EQ(Physics::OverlapSphere(Vector3::zero(), 1.0f, ~(1 << 9), found), 2);
    // At radius 0.6 both faces at 0.7 fall out of reach.
    EXPECT_EQ(Physics::OverlapSphere(Vector3::zero(), 0.6f, Physics::kAllLayers, found), 1) << "Pebble only";
}

// A collider recipe with the transform it is put under and the results expected in world space.
// The function adds the collider to the object it is given, so each case can set up its own kind
// of shape.
struct ShapeCase {
    const char* name;
    std::function<Collider*(GameObject*)> add;
    Vector3 scale;
    Vector3 eulerDegrees;
    Vector3 extents;  // of the world bounds around the object at (1, 2, 3)
    Vector3 probe, closest;  // relative to the object
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

// Works away from the world origin, so an answer left in local space would show up as an offset of
// (1, 2, 3).
TEST_P(ShapeTest, BoundsAndClosestPointFollowTheTransform) {
    const ShapeCase& c = GetParam();
    const Vector3 origin(1, 2, 3);
    GameObject* go = Spawn("Shape", origin);
    go->transform().SetLocalScale(c.scale);
    go->transform().SetEulerAngles(c.eulerDegrees);
    Collider* col = c.add(go);
    const Bounds b = col->bounds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.center[i], origin[i], 1e-4f) << c.name;
        EXPECT_NEAR(b.extents[i], c.extents[i], 1e-4f) << c.name << " axis " << i;
        EXPECT_NEAR(col->ClosestPoint(origin + c.probe)[i], origin[i] + c.closest[i], 1e-4f) << c.name << " axis " << i;
    }
    const Vector3 inside = origin + Vector3(0.01f, 0.01f, 0.01f);
    // Compared exactly: a point already inside must come back unchanged, not pushed to the surface
    // or rounded through local space.
    EXPECT_EQ(col->ClosestPoint(inside), inside) << c.name;
}

// For the box, size (2, 1, 1) under scale (1, 2, 1) has half sizes (1, 1, 0.5), and the quarter
// turn swaps x and z to give (0.5, 1, 1). The sphere's radius is 0.5 times the largest scale 3, so
// 1.5 on every axis.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        ShapeCase{"box scaled then turned a quarter about y",
                  [](GameObject* g) -> Collider* { return Box(g, Vector3(2, 1, 1)); }, Vector3(1, 2, 1), Vector3(0, 90, 0),
                  Vector3(0.5f, 1, 1), Vector3(0, 0, 5), Vector3(0, 0, 1)},
        ShapeCase{"sphere takes the largest scale", [](GameObject* g) -> Collider* { return Ball(g, 0.5f); }, Vector3(1, 3, 1),
                  Vector3::zero(), Vector3(1.5f, 1.5f, 1.5f), Vector3(0, -4, 0), Vector3(0, -1.5f, 0)},
        ShapeCase{"capsule along x",
                  [](GameObject* g) -> Collider* {
                      auto* cap = g->AddComponent<CapsuleCollider>();
                      cap->radius = 0.5f;
                      // Height counts the round ends: 3 in total gives the expected reach of 1.5
                      // along x, with the radius of 0.5 on the other axes.
                      cap->height = 3.0f;
                      cap->direction = 0;
                      return cap;
                  },
                  Vector3::one(), Vector3::zero(), Vector3(1.5f, 0.5f, 0.5f), Vector3(5, 0, 0), Vector3(1.5f, 0, 0)}));

// A strip of long, thin quads, the way the road is built: the simulation skips a mesh's triangles that
// cannot touch a body, and a body on a quad's diagonal, at a corner or across a seam must still rest on it.
namespace {
// Four quads 7 wide and 1 long along z, from z 0 to 4, at y 0.
std::shared_ptr<Mesh> RoadStrip() {
    auto strip = std::make_shared<Mesh>();
    // Four quads need five rows of vertices, hence the inclusive bound. Row i holds vertex 2i at x
    // -3.5 and vertex 2i + 1 at x 3.5.
    for (int i = 0; i <= 4; ++i) {
        strip->vertices.push_back(Vector3(-3.5f, 0, static_cast<float>(i)));
        strip->vertices.push_back(Vector3(3.5f, 0, static_cast<float>(i)));
    }
    for (uint32_t i = 0; i < 4; ++i) {
        // Neighbouring quads share the vertices of their common row. For i = 1 the indices are 2,
        // 3, 4, 5 and the triangles (2, 3, 4) and (3, 5, 4), split along the diagonal from b0 to
        // a1.
        const uint32_t a0 = 2 * i, b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
        strip->triangles.insert(strip->triangles.end(), {a0, b0, a1, b0, b1, a1});
    }
    return strip;
}
}  // namespace

struct StripRestCase {
    const char* name;
    Vector3 start;  // in the strip's own space, 1.5 above the surface
    // Height of the body's centre above the surface once it lies still: its radius, or half the
    // box's side.
    float restHeight;
};
class MeshStripRestTest : public PhysicsTest, public ::testing::WithParamInterface<StripRestCase> {};

TEST_P(MeshStripRestTest, ABodyRestsOnTheStripWhereverItLands) {
    const std::shared_ptr<Mesh> strip = RoadStrip();
    GameObject* floor = Spawn("Floor", Vector3(2, 1, 0));
    floor->transform().SetRotation(Quaternion::Euler(0, 30, 0));  // edges off the world axes
    floor->AddComponent<MeshCollider>()->sharedMesh = strip;

    const StripRestCase& c = GetParam();
    // The floor only turns about y, so its surface stays level at world y 1 and every body starts
    // at y 2.5.
    GameObject* thing = Spawn("Thing", floor->transform().TransformPoint(c.start));
    Body(thing, false);
    // The case name picks the shape, and any name other than "capsule" or "box" gets a ball.
    // Renaming one of those two changes what is dropped.
    if (std::string(c.name) == "capsule") {
        auto* cap = thing->AddComponent<CapsuleCollider>();
        cap->radius = 0.15f;
        cap->height = 1.2f;
        cap->direction = 0;  // lying across the quad's diagonal
    } else if (std::string(c.name) == "box") {
        Box(thing, Vector3(0.4f, 0.4f, 0.4f));
    } else {
        Ball(thing, 0.2f);
    }
    Seconds(1.5f);
    EXPECT_NEAR(thing->transform().position().y, 1.0f + c.restHeight, 0.05f);
    // Touching two triangles, or two quads at a seam, must still count as a single contact with
    // Floor.
    EXPECT_EQ(ContactLog::Count("Thing hit Floor"), 1);
}

// Spheres that reach the strip only past its sides or ends, or across a quad's diagonal from the
// triangle beside it, still find it; spheres just clear of it do not.
TEST_F(PhysicsTest, ASphereFindsAMeshStripWhereverItReachesIt) {
    const std::shared_ptr<Mesh> strip = RoadStrip();
    GameObject* floor = Spawn("Floor", Vector3(2, 1, 0));
    // Tilted about all three axes, which is fine here because nothing has to rest on it; sample
    // points go through TransformPoint, so the expected distances stay in strip space.
    floor->transform().SetRotation(Quaternion::Euler(10, 30, 5));
    floor->AddComponent<MeshCollider>()->sharedMesh = strip;
    std::vector<Collider*> found;
    const float r = 0.2f;
    for (float x = -3.8f; x <= 3.8f; x += 0.1f) {
        for (float z = -0.3f; z <= 4.3f; z += 0.1f) {
            // How far the point lies past the sides and past the ends, zero over the strip itself.
            // At x 3.6, z 4.1 both are 0.1, so reach is about 0.141. With up at 0.05 the squares
            // sum to 0.0225, below 0.04, and the sphere touches; with up at 0.15 they sum to
            // 0.0425 and it does not.
            const float outX = std::max(std::fabs(x) - 3.5f, 0.0f), outZ = std::max({-z, z - 4.0f, 0.0f});
            const float reach = std::sqrt(outX * outX + outZ * outZ);  // how far the strip is, sideways
            if (std::fabs(reach - r) < 0.02f) continue;                // too close to call
            // Directly over the strip, the first two heights are within the radius of 0.2 and the
            // third is clear of it.
            for (const float up : {0.05f, 0.15f, 0.25f}) {
                const bool touches = reach * reach + up * up < r * r;
                const Vector3 at = floor->transform().TransformPoint(Vector3(x, up, z));
                const int n = Physics::OverlapSphere(at, r, Physics::kAllLayers, found);
                // The floor is the only collider, so the count is 1 even where the sphere reaches
                // several triangles.
                ASSERT_EQ(n, touches ? 1 : 0) << "sphere at (" << x << ", " << up << ", " << z << ") of the strip";
            }
        }
    }
}

// At z 1.5 the diagonal of the second quad passes x 0, right under the first case. The capsule
// spans x -0.3 to 0.9 at z 2.5, where the diagonal again crosses x 0.
INSTANTIATE_TEST_SUITE_P(Strip, MeshStripRestTest,
                         ::testing::Values(StripRestCase{"on the diagonal", Vector3(0, 1.5f, 1.5f), 0.2f},
                                           StripRestCase{"near a corner", Vector3(3.35f, 1.5f, 0.1f), 0.2f},
                                           StripRestCase{"on a seam", Vector3(-2.0f, 1.5f, 3.0f), 0.2f},
                                           StripRestCase{"capsule", Vector3(0.3f, 1.5f, 2.5f), 0.15f},
                                           StripRestCase{"box", Vector3(-1.0f, 1.5f, 0.6f), 0.2f}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the spaces are replaced.
                             std::string n = info.param.name;
                             for (char& ch : n) ch = ch == ' ' ? '_' : ch;
                             return n;
                         });

TEST_F(PhysicsTest, AMeshColliderIsHitOnItsTrianglesAndCarriesBodies) {
    auto quad = std::make_shared<Mesh>();
    quad->vertices = {Vector3(-5, 0, -5), Vector3(5, 0, -5), Vector3(5, 0, 5), Vector3(-5, 0, 5)};
    quad->triangles = {0, 1, 2, 0, 2, 3};
    GameObject* floor = Spawn("Floor", Vector3(0, 1, 0));
    // The quad's half width of 5 becomes 10 under this scale, so the ray at x 8 hits only if the
    // mesh is scaled, and the one at x 11 misses.
    floor->transform().SetLocalScale(Vector3(2, 1, 2));
    floor->AddComponent<MeshCollider>()->sharedMesh = quad;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(8, 3, 0), Vector3::down(), 10.0f, Physics::kAllLayers, hit)) << "8 is inside the scaled quad";
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(Vector3(11, 3, 0), Vector3::down(), 10.0f));

    GameObject* ball = Spawn("Ball", Vector3(0, 3, 0));
    Body(ball, false);
    Ball(ball, 0.5f);
    Seconds(1.5f);
    // The surface at y 1 plus the radius of 0.5.
    EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.05f);
    EXPECT_EQ(ContactLog::Count("Ball hit Floor"), 1);
}

/*
 * Turns level text into a template that can build the level again and again, and tests built
 * levels against the rules for tags and layers. LoadFile feeds LoadText, where the validator must
 * accept the text before MakeTemplate wraps the data and a copy of the loader. Running the
 * template calls Build, which creates the root, applies the path and then lets each object's kind
 * add its child. CheckBuilt runs the same Build under a temporary holder and walks the subtree of
 * each placed object, collecting faults instead of stopping at the first.
 */
#include "flow/LevelData.h"
#include "LevelLoader.h"
#include "LevelBuildContext.h"
#include "LevelValidator.h"
#include "ContentFile.h"
#include "body/SwingRope.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/SplineComputer.h"
#include "track/BonusBox.h"
#include "track/CollectableHat.h"
#include "track/Gem.h"
#include "track/JumpPad.h"

namespace {
bool HasCollider(const GameObject& go, bool trigger) {
    std::vector<Collider*> colliders;
    go.GetComponents<Collider>(colliders);
    for (const Collider* c : colliders) {
        if (c->isTrigger == trigger) return true;
    }
    return false;
}

// The contact vocabulary's demands on one built object; each fault is said of the object's own name.
void CheckVocabulary(const GameObject& go, std::vector<std::string>& faults) {
    const std::string who = "'" + go.name + "'";
    const std::string& tag = go.tag;
    const bool trigger = HasCollider(go, true);
    if (tag == "Run Finish" || tag == "Race Finish") {
        faults.push_back(who + " is tagged '" + tag + "': that finish belongs to the main scene's finish prop");
    }
    if ((tag == "Gem" || tag == "Hat" || tag == "Super Rope" || tag == "Wall Zone" || tag == "Jump Zone" ||
         tag == "Swing Trigger") &&
        !trigger) {
        faults.push_back(who + " is tagged '" + tag + "' but has no trigger collider");
    }
    if (tag == "Gem" && go.GetComponent<Gem>() == nullptr) faults.push_back(who + " is tagged 'Gem' but has no Gem");
    if (tag == "Hat" && go.GetComponent<CollectableHat>() == nullptr) {
        faults.push_back("a 'Hat' needs a CollectableHat: " + who + " has none");
    }
    if (tag == "Bonus Box") {
        if (go.GetComponent<BonusBox>() == nullptr) faults.push_back("a 'Bonus Box' needs a BonusBox: " + who + " has none");
        if (!HasCollider(go, false)) faults.push_back(who + " is a 'Bonus Box' without a solid collider for the ball to hit");
    }
    if (tag == "Jump Zone") {
        // The pad has to sit exactly one level up: a JumpPad on the zone itself or on a
        // grandparent still leaves a fault. The null test comes first because an object at the top
        // of the scene has no parent to ask.
        const Transform* parent = go.transform().parent();
        if (parent == nullptr || parent->gameObject().GetComponent<JumpPad>() == nullptr) {
            faults.push_back("a 'Jump Zone' needs a JumpPad on its parent: " + who + " has none");
        }
    }
    if (tag == "Swing Trigger" && go.GetComponentInParent<SwingRope>() == nullptr) {
        faults.push_back("a 'Swing Trigger' needs a SwingRope on it or above it: " + who + " has none");
    }
    // A Yarn-layer object without a trigger collider is let through here, so the renderer rule
    // binds only objects that have one.
    const bool pickup = go.layer == LayerMask::NameToLayer("Yarn") || tag == "Super Rope";
    if (pickup && trigger && go.GetComponentInChildren<MeshRenderer>(true) == nullptr) {
        faults.push_back("a yarn needs a mesh renderer on it or below it, whose colour the runner takes: " + who +
                         " has none");
    }
}

// Visits an object before its children, so a fault deep inside a prop lands in the same list,
// after those of the prop's top object.
void CheckSubtree(const GameObject& go, std::vector<std::string>& faults) {
    CheckVocabulary(go, faults);
    for (const Transform* child : go.transform().children()) CheckSubtree(child->gameObject(), faults);
}
}  // namespace

// Members are initialised in declaration order, so _config has already taken the moved value when
// _materials reads it. Declaring _materials before _config would break this.
LevelLoader::LevelLoader(LevelConfig config, const LevelKinds& kinds)
    : _config(std::move(config)), _kinds(&kinds), _materials(std::make_shared<LevelMaterials>(_config)) {}

LevelLoader::Result LevelLoader::LoadText(const std::string& text, const std::string& file) const {
    Result r;
    LevelValidator validator(*_kinds, _config);
    if (auto level = validator.Check(text, file, r.problems)) {
        r.data = std::make_shared<const LevelData>(std::move(*level));
        r.level = MakeTemplate(r.data);
    }
    return r;
}

LevelLoader::Result LevelLoader::LoadFile(const std::filesystem::path& path) const {
    // LoadText is inside the try too, so a ConfigError thrown while checking the text also ends as
    // a problem in the result. Other exception types pass through.
    try {
        return LoadText(ContentFile::ReadText(path), ContentFile::Label(path));
    } catch (const ConfigError& e) {
        Result r;
        r.problems.push_back(e.problem());
        return r;
    }
}

Template LevelLoader::MakeTemplate(std::shared_ptr<const LevelData> level) const {
    // Capturing `*this` by value lets the template outlive this loader. The copy shares the
    // materials, and the captured shared pointer keeps the level data alive for later builds.
    return [loader = *this, level = std::move(level)](Transform* parent) { return loader.Build(*level, parent); };
}

void LevelLoader::ApplyPath(SplineComputer& path, const LevelPath& data) {
    path.space = SplineComputer::Space::Local;
    path.type = data.type;
    path.sampleRate = data.sampleRate;
    path.SetPoints(data.points, SplineComputer::Space::Local);
    path.RebuildImmediate();
}

GameObject* LevelLoader::Build(const LevelData& level, Transform* parent, ContentProblems* problems) const {
    GameObject* root = GameObject::Create(level.name.empty() ? "Level" : level.name, parent);
    auto* path = root->AddComponent<SplineComputer>();
    // The build context below is given this path, so its points must be set and rebuilt before the
    // first builder runs.
    ApplyPath(*path, level.path);
    root->AddComponent<LevelBase>();
    auto* info = root->AddComponent<Level>();
    info->startColor = level.startColor;
    info->isBonusLevel = level.isBonusLevel;

    LevelBuildContext context(root->transform(), *path, level, _config, *_materials);
    for (const PlacedObject& object : level.objects) {
        const LevelKind* kind = _kinds->Find(object.kind);
        const int before = root->transform().childCount();
        if (kind != nullptr && kind->build) kind->build(object, context);
        // Keep child i = object i even if a builder made nothing, so messages and lookups stay aligned.
        if (root->transform().childCount() == before) context.CreatePlaced(object, object.kind);
    }
    if (problems != nullptr) {
        for (const std::string& name : context.missingLayers()) {
            problems->push_back(ContentProblem{level.file, "", "",
                                             "layer '" + name +
                                                 "' is not in the layer table; load assets/config/layers.json first"});
        }
    }
    return root;
}

ContentProblems LevelLoader::CheckBuilt(const LevelData& level) const {
    ContentProblems problems;
    GameObject* holder = GameObject::Create("Level Check");
    // Has to come before Build, so that the level is created under a holder that is already
    // inactive.
    holder->SetActive(false);
    GameObject* root = Build(level, &holder->transform(), &problems);

    const int children = root->transform().childCount();
    // Build fills in one child for a builder that made none, so a surplus is what shows up here:
    // with 5 placed objects, one of whose builders makes two children, the count is 6 and the
    // mismatch is reported.
    if (children != static_cast<int>(level.objects.size())) {
        problems.push_back(ContentProblem{level.file, "", "",
                                        "built " + std::to_string(children) + " objects for " +
                                            std::to_string(level.objects.size()) + " placed ones"});
    }
    for (int i = 0; i < children && i < static_cast<int>(level.objects.size()); ++i) {
        std::vector<std::string> faults;
        // Faults of nested objects are charged to placed object i, while their text names the
        // nested object itself.
        CheckSubtree(root->transform().GetChild(i)->gameObject(), faults);
        for (std::string& f : faults) {
            problems.push_back(ContentProblem::InObject(level.file, i, level.objects[static_cast<size_t>(i)].kind, "", std::move(f)));
        }
    }
    // The problems hold only text and indices, so nothing in the result refers to the trial level
    // once it is gone.
    Object::Destroy(holder);
    return problems;
}

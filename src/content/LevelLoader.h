#pragma once
#include "LevelConfig.h"
#include "LevelData.h"
#include "LevelKinds.h"
#include "LevelMaterials.h"
#include "ContentProblem.h"
#include "platform/scene/Template.h"
#include <filesystem>
#include <memory>
#include <string>

class SplineComputer;

// Turns level files into level templates. A template builds, under the given parent, the level root —
// named after the level, carrying the level's SplineComputer (its points in the root's own space),
// LevelBase and Level — and one child per placed object, in file order, made by the object's kind.
// A file with any problem gives no template: a level that fails its check is never played.
//
// Loaders are cheap to copy; copies share the materials, so every level of a catalogue draws its yarn
// of one colour with one material.
class LevelLoader {
public:
    // `kinds` must outlive the loader and every template it makes (the game's registry lives for ever).
    explicit LevelLoader(LevelConfig config = {}, const LevelKinds& kinds = LevelKinds::Game());

    struct Result {
        Template level;                          // empty when the file has problems
        std::shared_ptr<const LevelData> data;   // the checked file, when it has none
        ContentProblems problems;
        bool ok() const { return problems.empty(); }
    };

    // `file` names the level in messages ("levels/012.json").
    Result LoadText(const std::string& text, const std::string& file) const;
    // Reads the file; messages name it by its folder and name ("levels/012.json").
    Result LoadFile(const std::filesystem::path& path) const;

    Template MakeTemplate(std::shared_ptr<const LevelData> level) const;
    // What a template does: builds the level under `parent` (the world origin when null). Layers that
    // the loaded layer table lacks are reported to `problems` when given.
    GameObject* Build(const LevelData& level, Transform* parent, ContentProblems* problems = nullptr) const;

    // Builds the level out of play (under an inactive object, so nothing wakes) and checks the result
    // against the contact vocabulary: one child per object, the components each tag and layer needs,
    // the layers known. The level checker runs this over every level.
    ContentProblems CheckBuilt(const LevelData& level) const;

    // Sets a path to the file's points, in its object's own space, and rebuilds it now.
    static void ApplyPath(SplineComputer& path, const LevelPath& data);

    const LevelConfig& config() const { return _config; }
    const LevelKinds& kinds() const { return *_kinds; }
    LevelMaterials& materials() const { return *_materials; }

private:
    LevelConfig _config;
    const LevelKinds* _kinds;
    std::shared_ptr<LevelMaterials> _materials;
};

#pragma once
#include "content/LayerTable.h"
#include "content/LevelBuildContext.h"
#include "content/LevelConfig.h"
#include "content/LevelKinds.h"
#include "content/LevelLoader.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineHarness.h"
#include <gmock/gmock.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

inline const std::filesystem::path kAssets = std::filesystem::path(SKEIN_SOURCE_DIR) / "assets";

// A fresh engine with physics and the game's layer table, and a small level to vary: a straight
// 100-unit path from percent 1 at z = 0 to percent 0 at z = 100 (so percent p is z = 100 (1 − p)),
// road all along it and the finish section.
class LevelTest : public EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        PhysicsWorld::Get().Reset();
        MainLoop::Get().SetPhysics(&PhysicsWorld::Get());
        LayerTable::LoadFromFolder(kAssets / "config");
    }
    void TearDown() override {
        EngineTest::TearDown();
        PhysicsWorld::Get().Reset();
        LayerMask::ResetNames();
    }

    static nlohmann::json BaseLevel() {
        return nlohmann::json::parse(R"({
            "name": "Test Level",
            "path": { "type": "Linear", "points": [
                { "position": [0, 0, 100] }, { "position": [0, 0, 50] }, { "position": [0, 0, 0] } ] },
            "objects": [ { "kind": "Road", "from": 0, "to": 1 }, { "kind": "FinishSection" } ]
        })");
    }
    // The base level with these objects after its two.
    static nlohmann::json LevelWith(std::initializer_list<nlohmann::json> objects) {
        nlohmann::json level = BaseLevel();
        for (const auto& o : objects) level["objects"].push_back(o);
        return level;
    }

    static std::vector<std::string> Lines(const ContentProblems& problems) {
        std::vector<std::string> out;
        for (const ContentProblem& p : problems) out.push_back(p.ToString());
        return out;
    }
};

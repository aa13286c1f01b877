// The world text pass of the window's renderer on the final roll's runway: thirty tile labels lying on
// the track and three bonus-box rewards facing the camera, drawn into an offscreen GL ES 3 window.
// The time is one whole pass, drawing finished (glFinish): on a software GL that includes rasterising
// the labels. submit_us is the part before the finish (laying out, uploading, the draw calls, and
// whatever the driver does in them); allocs_per_frame counts operator new per steady frame (the lines
// are cached after the first frame, so it must be 0). A machine without a GL ES 3 context reports it and
// measures nothing.
#include "frontend/Window.h"
#include "frontend/WorldTextPass.h"
#include "flow/FinishScript.h"
#include "platform/render/WorldText.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "support/AllocationCounter.h"
#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>
#include <chrono>
#include <cstdlib>
#include <string>

namespace {
void BM_WorldTextRunway(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Window window;
    WindowSettings settings;
    settings.width = 540;
    settings.height = 960;
    settings.hidden = true;
    settings.vsync = false;
    settings.feedsInput = false;
    if (!window.Open(settings)) {
        state.SkipWithError(("no GL ES 3 context: " + window.error()).c_str());
        return;
    }
    WorldTextPass pass;
    if (!pass.Init()) {
        state.SkipWithError(pass.error().c_str());
        return;
    }
    World::Get().Reset();
    for (int i = 0; i < 30; ++i) {
        GameObject* label = GameObject::Create("Label");
        label->transform().SetPosition(Vector3(0.0f, 0.1f, 8.0f + 9.0f * static_cast<float>(i)));
        label->transform().SetEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
        auto* text = label->AddComponent<WorldText>();
        text->text = FinishScript::TileLabel(i);
        text->facing = WorldTextFacing::Fixed;
        text->size = 2.6f;
    }
    for (int k = 0; k < 3; ++k) {
        auto* text = GameObject::Create("Reward")->AddComponent<WorldText>();
        text->transform().SetPosition(Vector3(-4.0f + 4.0f * static_cast<float>(k), 3.4f, 268.0f));
        text->text = k == 1 ? "+100 <sprite=0>" : "+50 <sprite=0>";
        text->size = 1.4f;
    }
    // The roll camera's view: behind and above the ball at the start of the runway.
    WorldTextPass::View view;
    view.position = Vector3(0.0f, 9.0f, -12.0f);
    view.rotation = Quaternion::Euler(Vector3(25.0f, 0.0f, 0.0f));
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), glm::vec3(view.position)) *
                                    glm::mat4_cast(static_cast<const glm::quat&>(view.rotation));
    const glm::mat4 viewMatrix = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
    view.viewProjection = glm::perspective(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, 1000.0f) * viewMatrix;
    glViewport(0, 0, window.drawableWidth(), window.drawableHeight());
    pass.Draw(view);  // the first frame draws every line once
    glFinish();

    long long allocations = 0;
    int64_t frames = 0;
    double submitSeconds = 0.0;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        const long long before = AllocationCounter::Count();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(pass.Draw(view));
        const auto submitted = std::chrono::steady_clock::now();
        allocations += AllocationCounter::Count() - before;
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        ++frames;
        submitSeconds += std::chrono::duration<double>(submitted - start).count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["submit_us"] = frames > 0 ? 1e6 * submitSeconds / static_cast<double>(frames) : 0.0;
    state.counters["labels"] = pass.drawnLastFrame();
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    pass.Shutdown();
    World::Get().Reset();
    window.Close();
}
BENCHMARK(BM_WorldTextRunway)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace

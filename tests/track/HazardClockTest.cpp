// Moving hazards on a stuttering clock: a long frame moves them through its physics steps, and any
// run of frames leaves them where steady frames would.
#include "support/EngineHarness.h"
#include "track/RotateByY.h"
#include "track/SawHandler.h"
#include "track/WrBallHandler.h"
#include <cmath>
#include <functional>
#include <vector>

namespace {
// Reads a value in every physics step, after the hazards have moved in it.
class StepProbe final : public Behaviour {
public:
    std::function<float()> read;
    std::vector<float> seen;

protected:
    void FixedUpdate() override { seen.push_back(read()); }
};

struct Piece {
    const char* name;
    // Builds the hazard under `root` and returns what to watch of it.
    std::function<std::function<float()>(GameObject& root)> build;
};

const std::vector<Piece>& Pieces() {
    static const std::vector<Piece> pieces = {
        {"saw (a yoyo tween)",
         [](GameObject& root) -> std::function<float()> {
             auto* saw = root.AddComponent<SawHandler>();
             saw->reach = 2.5f;
             saw->speed = 1.3f;
             GameObject::Create("Blade", &root.transform());
             Transform* t = &root.transform();
             return [t] { return t->localPosition().x; };
         }},
        {"wrecking ball (a value tween)",
         [](GameObject& root) -> std::function<float()> {
             auto* ball = root.AddComponent<WrBallHandler>();
             ball->reach = 90.0f;
             ball->time = 1.5f;
             Transform* t = &root.transform();
             return [t] { return (t->localRotation() * Vector3::right()).y; };
         }},
        {"rotating arm (turned per frame)",
         [](GameObject& root) -> std::function<float()> {
             root.AddComponent<RotateByY>()->speed = 90.0f;
             Transform* t = &root.transform();
             return [t] { return (t->localRotation() * Vector3::right()).y; };
         }},
    };
    return pieces;
}

class HazardClockTest : public EngineTest {
protected:
    StepProbe* BuildPiece(const Piece& piece) {
        StepProbe* probe = nullptr;
        Build([&] {
            GameObject* root = GameObject::Create("Hazard");
            std::function<float()> read = piece.build(*root);
            // Made after the hazard, so its step comes after the hazard's.
            probe = GameObject::Create("Probe")->AddComponent<StepProbe>();
            probe->read = std::move(read);
        });
        return probe;
    }
};
}  // namespace

// One frame of a third of a second: its steps see the hazard in a new place each, not standing still
// and then a leap at the frame's end.
TEST_F(HazardClockTest, ALongFrameMovesEachHazardThroughItsSteps) {
    for (const Piece& piece : Pieces()) {
        ResetEngine();
        StepProbe* probe = BuildPiece(piece);
        Frames(30);  // under way, away from the start of its motion
        probe->seen.clear();
        Frames(1, 1.0f / 3.0f);
        ASSERT_GE(probe->seen.size(), 16u) << piece.name;
        int moved = 0;
        for (size_t i = 1; i < probe->seen.size(); ++i) {
            if (std::fabs(probe->seen[i] - probe->seen[i - 1]) > 1e-5f) ++moved;
        }
        // A yoyo may turn round inside the frame; every step but one or two still moves it.
        EXPECT_GE(moved, static_cast<int>(probe->seen.size()) - 2) << piece.name;
    }
}

// The same 1.9 s of play in steady frames and in frames from 1/120 s to 1/3 s end with the hazard in
// the same place: a long frame moves it by exactly its own time, shared out over its steps.
TEST_F(HazardClockTest, StutteringFramesKeepTheSteadyPhase) {
    // In 120ths of a second: 228 of them, 1.9 s, as many as 114 steady frames.
    const std::vector<int> stutter = {40, 1, 6, 25, 2, 36, 4, 30, 12, 13, 35, 24};
    float total = 0.0f;
    for (int n : stutter) total += static_cast<float>(n) / 120.0f;
    for (const Piece& piece : Pieces()) {
        ResetEngine();
        StepProbe* steady = BuildPiece(piece);
        Frames(6);
        const int steadyFrames = static_cast<int>(std::lround(total / kFrame));
        Frames(steadyFrames);
        const float expected = steady->read();

        ResetEngine();
        StepProbe* stuttering = BuildPiece(piece);
        Frames(6);
        for (int n : stutter) Frames(1, static_cast<float>(n) / 120.0f);
        EXPECT_NEAR(stuttering->read(), expected, 2e-3f) << piece.name << " after " << total << " s";
    }
}

#pragma once
#include "OffscreenHarness.h"
#include "app/Options.h"
#include "frontend/GlRenderer.h"
#include <cstdint>
#include <filesystem>
#include <string>

class Bot;
class Game;

// The real game drawn offscreen at 270 × 480, frame by frame, as a player would see it: a hidden window,
// the game's renderer and a data folder of the test's own, emptied before and after it. Frames worth a
// look are written by SaveFrame() into the test image folder (TestImagePath), which prints their path.
class OffscreenGameTest : public OffscreenTest {
protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    GlRenderer renderer;
    std::filesystem::path dataDir;

    void SetUp() override;
    void TearDown() override;

    // Headless, saving into dataDir, with the source tree's assets; `group` "A" or "B" picks the A/B
    // group's main scene (empty: the config's choice).
    Options GameOptions(const std::string& group = "") const;
    // Boots `game` and runs it until the main menu. `level` (one-based) is saved as the level to play;
    // 0 leaves the save as a first start has it. `seenGuides` marks the first-time guides seen, as on any
    // start after the first few. Call it inside ASSERT_NO_FATAL_FAILURE.
    void BootToMainMenu(Game& game, int level = 0, bool seenGuides = false);
    // Runs `frames` frames with the bot's touches, counting on from `frame`, and returns the next frame.
    static int64_t Play(Game& game, Bot& bot, int64_t frames, int64_t frame = 0);

    // Draws the world and then the UI, and reads the frame into `pixels`.
    void Draw();
    // Draw(), and the frame written as `name` into the test image folder.
    void DrawTo(const std::string& name);

    // Pixels (from the top-left) inside a box given in fractions of the frame that satisfy `test`.
    template <class F>
    int Count(float x0, float y0, float x1, float y1, F&& test) const {
        int n = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
                if (test(pixels[i], pixels[i + 1], pixels[i + 2])) ++n;
            }
        }
        return n;
    }
};

// Marks the first-time guides seen, as on any start after the first few.
void SeeTheGuides();

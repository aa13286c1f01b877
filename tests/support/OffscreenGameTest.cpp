/*
 * Boots the real game into a hidden window, steps it frame by frame and turns a frame into pixels
 * or a PNG. A test makes a Game from GameOptions, starts it with BootToMainMenu, advances it with
 * Play, then calls Draw or DrawTo. The renderer and the data folder last from SetUp to TearDown.
 */
#include "OffscreenGameTest.h"
#include "app/Bot.h"
#include "app/Game.h"
#include "flow/SaveKeys.h"
#include "frontend/UiDrawer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PlayerPrefs.h"
#include "support/HeadlessGame.h"
#include <unistd.h>

namespace fs = std::filesystem;

void SeeTheGuides() {
    for (int step = 0; step < 4; ++step) PlayerPrefs::SetInt("crimsonlantern_guid" + std::to_string(step), 1);
}

void OffscreenGameTest::SetUp() {
    OffscreenTest::SetUp();
    PhysicsWorld::Get().Reset();
    RenderSettings::Reset();
    OpenWindow(kWidth, kHeight);
    // The skip inside OpenWindow returns only from OpenWindow, so SetUp has to stop here before
    // the renderer needs a GL context.
    if (IsSkipped()) return;
    ASSERT_TRUE(renderer.Init()) << renderer.error();
    dataDir = fs::temp_directory_path() / ("skein-render-" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
}

void OffscreenGameTest::TearDown() {
    // The UI and the renderer let go while the window is still open; the base TearDown closes it.
    ReleaseUi();
    renderer.Shutdown();
    OffscreenTest::TearDown();
    PhysicsWorld::Get().Reset();
    RenderSettings::Reset();
    if (!dataDir.empty()) fs::remove_all(dataDir);
}

Options OffscreenGameTest::GameOptions(const std::string& group) const { return HeadlessOptions(dataDir, group); }

void OffscreenGameTest::BootToMainMenu(Game& game, int level, bool seenGuides) {
    ASSERT_TRUE(game.Boot()) << game.error();
    if (seenGuides) SeeTheGuides();
    // Stored zero-based: level 3 is saved as 2, before the first scene loads.
    if (level > 0) PlayerPrefs::SetInt(SaveKeys::LEVEL, level - 1);
    ASSERT_TRUE(StartToMainMenu(game));
}

int64_t OffscreenGameTest::Play(Game& game, Bot& bot, int64_t frames, int64_t frame) {
    // Starting at frame 100, 50 frames run 100 to 149 and 150 is returned.
    for (const int64_t end = frame + frames; frame < end; ++frame) {
        bot.Feed(frame);
        game.Frame(kFrame);
    }
    return frame;
}

void OffscreenGameTest::Draw() {
    renderer.Render(width, height);
    DrawUi(width, height);
    ReadPixels();
}

void OffscreenGameTest::DrawTo(const std::string& name) {
    Draw();
    SaveImage(name, width, height, pixels);
}

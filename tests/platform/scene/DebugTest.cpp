#include "platform/scene/Debug.h"
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {
class DebugTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::ForgetProblems();
        Debug::enabled = false;
    }
    void TearDown() override {
        Debug::SetSink({});
        Debug::ForgetProblems();
        Debug::enabled = false;
    }
    void Capture() {
        Debug::SetSink([this](LogLevel level, std::string_view line) { lines.emplace_back(level, std::string(line)); });
    }
    std::vector<std::pair<LogLevel, std::string>> lines;
};
}  // namespace

// What the console shows is what scripts and players read: reports plain on stdout, problems after the
// program's name on stderr, the game's lines plain on stderr and only in test mode.
TEST_F(DebugTest, ConsoleLinesKeepTheirStreamAndPrefix) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Debug::Print("scene 0 _Init loaded (single)");
    Debug::Problem("levels/003.json: object 2: 'speed' must be below 10\nRun 'skein --help' for the options.");
    Debug::Log("not in test mode");
    Debug::enabled = true;
    Debug::Log("visible === True");
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "scene 0 _Init loaded (single)\n");
    EXPECT_EQ(err,
              "skein: levels/003.json: object 2: 'speed' must be below 10\nRun 'skein --help' for the options.\n"
              "visible === True\n");
}

TEST_F(DebugTest, GameLinesGoOutOnlyInTestModeOtherLevelsAlways) {
    Capture();
    Debug::Log("a");
    Debug::Print("b");
    Debug::Problem("c");
    Debug::enabled = true;
    Debug::Log("d");
    const std::vector<std::pair<LogLevel, std::string>> expected = {
        {LogLevel::Report, "b"}, {LogLevel::Problem, "c"}, {LogLevel::Game, "d"}};
    EXPECT_EQ(lines, expected);
}

// A problem met on every scene reload is said the first time; another problem is still said, and
// forgetting makes the first one new again.
TEST_F(DebugTest, ProblemOnceSaysEachProblemOnce) {
    Capture();
    EXPECT_TRUE(Debug::ProblemOnce("ui/hud.json: no element 'LevelSlider'"));
    EXPECT_FALSE(Debug::ProblemOnce("ui/hud.json: no element 'LevelSlider'"));
    EXPECT_TRUE(Debug::ProblemOnce("ui/hud.json: no element 'KeyIcon'"));
    Debug::Problem("ui/hud.json: no element 'LevelSlider'");  // plain problems are never held back
    Debug::ForgetProblems();
    EXPECT_TRUE(Debug::ProblemOnce("ui/hud.json: no element 'LevelSlider'"));
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& [level, line] : lines) EXPECT_EQ(level, LogLevel::Problem) << line;
    EXPECT_EQ(lines[1].second, "ui/hud.json: no element 'KeyIcon'");
}

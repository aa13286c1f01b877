// The game's sound through the real mixer, measured where it leaves the mixer: SDL's "dummy" or "disk"
// audio driver runs the mixing thread without a sound card, and the device's post-mix meter says whether
// anything audible came out. The switches are checked on the silent counting device as well.
#include "flow/GameManager.h"
#include "flow/SaveKeys.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/ui/Button.h"
#include "services/_Settings.h"
#include "support/GameHarness.h"
#include "ui/SoundsManager.h"
#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {
namespace fs = std::filesystem;

class SoundTest : public GameTest {
protected:
    MixerAudioDevice mixer;

    void SetUp() override {
        GameTest::SetUp();
        content.folders = ContentFolders::At(fs::path(SKEIN_SOURCE_DIR) / "assets");
        Audio::Silent().Clear();
    }
    void TearDown() override {
        GameTest::TearDown();  // the scene's sources stop on the device they started on
        Audio::SetDevice(nullptr);
        mixer.Close();
        _Settings::canSound = _Settings::canSing = true;
    }
    // The real mixer on a driver that needs no sound card ("dummy" unless the caller chose one).
    bool OpenMixer() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!mixer.Open()) return false;
        Audio::SetDevice(&mixer);
        return true;
    }
    // Lets the mixing thread run `ms` of real time with a fresh meter; returns the loudest sample.
    float Listen(int ms) {
        mixer.ResetMeter();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return mixer.peak();
    }
    void Switches(bool sound, bool music) {
        store.SetInt(SaveKeys::SOUND, sound ? 1 : 0);
        store.SetInt(SaveKeys::MUSIC, music ? 1 : 0);
    }
};
}  // namespace

TEST_F(SoundTest, TheMusicIsHeardWhenOnAndSilentWhenTheMusicSwitchIsOff) {
    if (!OpenMixer()) GTEST_SKIP() << mixer.error();
    Switches(true, true);
    LoadMainSceneOnly();
    ASSERT_NE(SoundsManager::Instance, nullptr);
    ASSERT_NE(SoundsManager::Instance->bgm, nullptr);
    EXPECT_TRUE(SoundsManager::Instance->bgm->isPlaying());
    Listen(100);  // the first buffers
    const float on = Listen(300);
    ASSERT_GT(mixer.framesMixed(), 0) << "the mixing thread ran";
    EXPECT_GT(on, 0.02f) << "the music loop is audible";

    SoundsManager::Instance->EnableBgm(false);  // the settings panel's music switch
    Listen(100);
    EXPECT_EQ(Listen(300), 0.0f) << "music off: nothing comes out";
}

TEST_F(SoundTest, AWinPlaysTheWinSoundWhileTheMusicIsOff) {
    if (!OpenMixer()) GTEST_SKIP() << mixer.error();
    Switches(true, false);
    LoadMainSceneOnly();
    Listen(100);
    EXPECT_EQ(Listen(200), 0.0f) << "music switched off from the start";
    ASSERT_NE(GameManager::agent, nullptr);
    GameManager::agent->Win(0.0f, 25);
    EXPECT_TRUE(SoundsManager::Instance->level_win->isPlaying());
    EXPECT_GT(Listen(300), 0.02f) << "the win sound";
}

// The sound switch silences every sound but the music; the music switch only the music.
TEST_F(SoundTest, TheSoundSwitchSilencesEverythingButTheMusic) {
    struct Case {
        bool sound, music;
        int musicStarts, winSounds, clicks;
    };
    for (const Case c : {Case{true, true, 1, 1, 1}, Case{false, true, 1, 0, 0}, Case{true, false, 0, 1, 1}, Case{false, false, 0, 0, 0}}) {
        TearDown();
        SetUp();
        Switches(c.sound, c.music);
        LoadMainSceneOnly();
        SilentAudioDevice& silent = Audio::Silent();
        EXPECT_EQ(silent.PlaysOf("bgm"), c.musicStarts);
        EXPECT_EQ(SoundsManager::Instance->bgmPlaying, c.music);
        GameManager::agent->Win(0.0f, 25);
        EXPECT_EQ(silent.PlaysOf("level_win"), c.winSounds);
        Button* any = World::Get().FindObjectOfType<Button>();
        ASSERT_NE(any, nullptr);
        Button::onAnyClick();  // what every button's click runs first
        EXPECT_EQ(silent.PlaysOf("click_btn"), c.clicks);
    }
}

// The sources are the 29 of the sound manager, in its order, each with its clip file in assets/audio.
TEST_F(SoundTest, EverySourceHasItsClipInTheAssets) {
    LoadMainSceneOnly();
    SoundsManager* sounds = SoundsManager::Instance;
    ASSERT_NE(sounds, nullptr);
    for (int i = 0; i < SoundsManager::kSourceCount; ++i) {
        AudioSource* source = sounds->Source(i).get();
        ASSERT_NE(source, nullptr) << i;
        ASSERT_NE(source->clip, nullptr);
        EXPECT_EQ(source->clip->name, SoundsManager::kSourceNames[static_cast<size_t>(i)]);
        EXPECT_TRUE(fs::exists(source->clip->path)) << source->clip->path;
        EXPECT_LT(fs::file_size(source->clip->path), 200u * 1024u) << "small: mono, 22 kHz";
    }
    EXPECT_TRUE(sounds->bgm->loop);
    EXPECT_FALSE(sounds->level_win->loop);
}

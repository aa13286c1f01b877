#pragma once
#include "platform/scene/Behaviour.h"
#include <array>

class AudioSource;

// The game's sound: the background music loop and the one-shot sounds of the game's moments. The music
// follows the player's music switch ("MUSIC", EnableBgm); every other sound plays only while the sound
// switch ("SOUND") is on. Sources the scene left empty are skipped.
//
// Which moment plays which sound:
//   click_btn      any button pressed            level_win / level_fail   the level's end
//   new_power      a power-up's icon shows       skin_buy / skin_select   a product bought / worn
//   upgrade_btn    an upgrade bought             game_freeze              slow motion's icon shows
//   game_bomb      a gem blast                   game_electro             a cutting hazard tears a part
//   game_fire      a fire wall burns a part      game_stone               a hammer or ball hits, a hazard knocked away
//   game_switch    the shine's colour flash      game_hole                the runner falls off the track
//   game_fat       the body grows on super yarn
// game_AI (the race opponent), game_tele (launch pads), game_poison and game_water wait for the pieces
// that will play them, through Presentation::PlaySound or Play by name. The "_l" sources are loops of
// the same sounds for hazards that keep going while the runner is near.
class SoundsManager final : public Behaviour {
public:
    static inline SoundsManager* Instance = nullptr;

    static constexpr int kSourceCount = 29;
    // The sources' names, in their order; assets/audio/<name>.ogg is each one's clip.
    static constexpr std::array<const char*, kSourceCount> kSourceNames{
        "bgm", "click_btn", "game_AI", "game_bomb", "game_electro", "game_fat", "game_fire", "game_freeze",
        "game_hole", "game_poison", "game_stone", "game_switch", "game_tele", "game_water", "level_fail",
        "level_win", "new_power", "skin_buy", "skin_select", "upgrade_btn", "game_electro_l", "game_fat_l",
        "game_fire_l", "game_freeze_l", "game_hole_l", "game_poison_l", "game_stone_l", "game_tele_l",
        "game_water_l"};

    // Scene settings, in the order of kSourceNames.
    Ref<AudioSource> bgm;
    Ref<AudioSource> click_btn;
    Ref<AudioSource> game_AI;
    Ref<AudioSource> game_bomb;
    Ref<AudioSource> game_electro;
    Ref<AudioSource> game_fat;
    Ref<AudioSource> game_fire;
    Ref<AudioSource> game_freeze;
    Ref<AudioSource> game_hole;
    Ref<AudioSource> game_poison;
    Ref<AudioSource> game_stone;
    Ref<AudioSource> game_switch;
    Ref<AudioSource> game_tele;
    Ref<AudioSource> game_water;
    Ref<AudioSource> level_fail;
    Ref<AudioSource> level_win;
    Ref<AudioSource> new_power;
    Ref<AudioSource> skin_buy;
    Ref<AudioSource> skin_select;
    Ref<AudioSource> upgrade_btn;
    Ref<AudioSource> game_electro_l;
    Ref<AudioSource> game_fat_l;
    Ref<AudioSource> game_fire_l;
    Ref<AudioSource> game_freeze_l;
    Ref<AudioSource> game_hole_l;
    Ref<AudioSource> game_poison_l;
    Ref<AudioSource> game_stone_l;
    Ref<AudioSource> game_tele_l;
    Ref<AudioSource> game_water_l;

    // The field of source i of kSourceNames.
    Ref<AudioSource>& Source(int i);
    // True while the music plays (or would, on a device that cannot say).
    bool bgmPlaying = false;

    // true plays the music loop (once; a second true leaves it running), false stops it.
    void EnableBgm(bool on);

    void click_btnSound() { PlaySound(click_btn, true); }
    void game_AISound() { PlaySound(game_AI, true); }
    void game_bombSound() { PlaySound(game_bomb, true); }
    void game_electroSound() { PlaySound(game_electro, true); }
    void game_fatSound() { PlaySound(game_fat, true); }
    void game_fireSound() { PlaySound(game_fire, true); }
    void game_freezeSound() { PlaySound(game_freeze, true); }
    void game_holeSound() { PlaySound(game_hole, true); }
    void game_poisonSound() { PlaySound(game_poison, true); }
    void game_stoneSound() { PlaySound(game_stone, true); }
    void game_teleSound() { PlaySound(game_tele, true); }
    void game_waterSound() { PlaySound(game_water, true); }
    void game_switchSound() { PlaySound(game_switch, true); }
    void level_failSound() { PlaySound(level_fail, true); }
    void level_winSound() { PlaySound(level_win, true); }
    void new_powerSound() { PlaySound(new_power, true); }
    void skin_buySound() { PlaySound(skin_buy, true); }
    void skin_selectSound() { PlaySound(skin_select, true); }
    void upgrade_btnSound() { PlaySound(upgrade_btn, true); }
    // The loops start and keep going until a call with reset false, which stops them.
    void game_electroSound_l(bool on = true) { PlaySound(game_electro_l, on); }
    void game_fatSound_l(bool on = true) { PlaySound(game_fat_l, on); }
    void game_fireSound_l(bool on = true) { PlaySound(game_fire_l, on); }
    void game_freezeSound_l(bool on = true) { PlaySound(game_freeze_l, on); }
    void game_holeSound_l(bool on = true) { PlaySound(game_hole_l, on); }
    void game_poisonSound_l(bool on = true) { PlaySound(game_poison_l, on); }
    void game_stoneSound_l(bool on = true) { PlaySound(game_stone_l, on); }
    void game_teleSound_l(bool on = true) { PlaySound(game_tele_l, on); }
    void game_waterSound_l(bool on = true) { PlaySound(game_water_l, on); }

    // Plays one of the sounds by its name in kSourceNames (for callers that pick a sound by kind);
    // an unknown name does nothing.
    void Play(const char* name);
    // Plays `name` on the scene's sound manager, if there is one.
    static void PlayIfAny(const char* name);

protected:
    void Awake() override;
    void Start() override;  // the music starts with the scene when the music setting is on
    void OnDestroy() override;

private:
    // Plays a one-shot from its start (reset) when the sound switch is on; for a loop, reset false stops it.
    void PlaySound(const Ref<AudioSource>& source, bool reset);
};

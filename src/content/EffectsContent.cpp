#include "EffectsContent.h"
#include "CatalogueConfig.h"
#include "OutfitModels.h"
#include "UiLayout.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Primitives.h"
#include "ui/CollectedFX.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Canvas.h"
#include "track/GemSpinner.h"
#include "ui/WorldLabels.h"
#include "ui/CutFeedback.h"
#include "ui/FXManager.h"
#include "ui/SoundsManager.h"
#include "ui/UIManager.h"
#include <algorithm>
#include <memory>
#include <string>

namespace {

struct BurstLook {
    int particles;
    float speed, lifetime, size, cone, gravity;
    Color color;
};

// A particle burst: emits only when fired (no rate), lives its particles out, then sits idle.
GameObject* MakeBurst(const char* name, Transform* parent, const BurstLook& look) {
    GameObject* go = GameObject::Create(name, parent);
    auto* e = go->AddComponent<ParticleEmitter>();
    e->playOnAwake = false;
    e->looping = false;
    e->duration = look.lifetime;
    e->rateOverTime = 0.0f;
    e->maxParticles = look.particles;
    e->startSpeed = look.speed;
    e->startLifetime = look.lifetime;
    e->startSize = look.size;
    e->coneAngle = look.cone;
    e->gravityModifier = look.gravity;
    e->startColor = look.color;
    return go;
}

// Pool objects start inactive and are never destroyed while the scene lives.
std::vector<Ref<GameObject>> MakePool(const char* name, Transform& holder, int count, const BurstLook& look, int reserve) {
    std::vector<Ref<GameObject>> pool;
    for (int i = 0; i < count; ++i) {
        GameObject* go = MakeBurst(name, &holder, look);
        // Room for the biggest burst it may be asked for, so a reuse never grows the particle store.
        auto* emitter = go->GetComponent<ParticleEmitter>();
        emitter->maxParticles = std::max(look.particles, reserve);
        emitter->Reserve();
        go->SetActive(false);
        pool.push_back(go);
    }
    return pool;
}

constexpr float kHatScale = 1.7f;
constexpr int kBlastGems = 8;  // gems of a blast that fly into the runner  // the offer's hat model, in the runner's neck units

const BurstLook kGemHit{12, 4.0f, 0.5f, 0.18f, 70.0f, 0.4f, Color::FromBytes(120, 220, 255)};
const BurstLook kWrong{7, 5.0f, 0.6f, 0.28f, 85.0f, 0.8f, Color::blue()};
const BurstLook kChanged{16, 6.0f, 0.5f, 0.22f, 40.0f, 0.3f, Color::white()};
const BurstLook kBlast{60, 10.0f, 1.2f, 0.3f, 80.0f, 1.0f, Color::FromBytes(90, 200, 255)};
const BurstLook kBroken{80, 6.0f, 1.0f, 0.25f, 90.0f, 1.0f, Color::FromBytes(200, 200, 210)};
// Hot specks thrown up and out from the blade, falling fast: they read as sparks, not as yarn.
const BurstLook kSparks{14, 8.0f, 0.32f, 0.13f, 75.0f, 2.0f, Color(1.0f, 0.86f, 0.45f)};
// A torn part lit: the yarn's own colours, unshaded and well over full strength, so each colour goes
// towards white the way a struck thread catches the light.
constexpr float kFlashGain = 2.4f;
}  // namespace

FXManager* EffectsContent::BuildEffects(Transform& follower, const EffectsConfig& config) {
    GameObject* root = GameObject::Create("FXManager", &follower);
    auto* fx = root->AddComponent<FXManager>();
    Transform& pools = GameObject::Create("Pools", &root->transform())->transform();
    fx->gemHitPool = MakePool("GemHit", pools, config.gemHitPool, kGemHit, kGemHit.particles);
    // The bonus-box landing asks a wrong-colour burst for 100 particles.
    fx->wrongCollectedPool = MakePool("WrongCollected", pools, config.wrongColourPool, kWrong, 100);
    fx->changedColorPool = MakePool("ChangedColor", pools, config.changedColourPool, kChanged, kChanged.particles);
    for (const Ref<GameObject>& flash : fx->changedColorPool) flash->GetComponent<ParticleEmitter>()->followObject = true;  // rides the runner
    fx->ChangedColorParticle = [](Transform* parent) { return MakeBurst("ChangedColor", parent, kChanged); };
    // The blast's burst, and a ring of gems that then fly into the runner.
    auto gemLook = Material::Create("BlastGem", ShaderKind::Unlit);
    gemLook->SetColor(kBlast.color);
    fx->gemBlast = [gemLook](Transform* parent) {
        GameObject* blast = MakeBurst("GemBlast", parent, kBlast);
        GameObject* gems = GameObject::Create("Gems", &blast->transform());
        auto* collect = gems->AddComponent<CollectedFX>();
        for (int i = 0; i < kBlastGems; ++i) {
            GameObject* gem = Primitives::CreateObject(PrimitiveType::Cube, "Gem", &gems->transform(), gemLook);
            const float a = 360.0f * static_cast<float>(i) / static_cast<float>(kBlastGems);
            gem->transform().SetLocalPosition(Quaternion::Euler(0.0f, 0.0f, a) * Vector3(1.2f, 0.0f, 0.0f));
            gem->transform().SetLocalEulerAngles({45.0f, 0.0f, 45.0f});
            gem->transform().SetLocalScale(Vector3::one() * 0.3f);
            collect->nodes.push_back(&gem->transform());
        }
        return blast;
    };
    fx->brokenObstacle = [](Transform* parent) { return MakeBurst("BrokenObstacle", parent, kBroken); };

    // Speed lines: thin streaks born ahead of the runner that rush back past the camera. They come by
    // distance travelled, at the rate SetSpeedLines gives (none until then).
    GameObject* lines = GameObject::Create("SpeedLines", &root->transform());
    lines->transform().SetLocalPosition({0.0f, 2.5f, 14.0f});
    lines->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    auto* e = lines->AddComponent<ParticleEmitter>();
    e->rateOverTime = 0.0f;
    e->rateOverDistance = 0.0f;
    // 34 units/s for 0.35 s: they die about 2 units ahead of the runner, before they reach the camera.
    e->startSpeed = 34.0f;
    e->startLifetime = 0.35f;
    e->startSize = 0.1f;
    e->coneAngle = 28.0f;
    e->maxParticles = 240;
    e->startColor = Color(1.0f, 1.0f, 1.0f, 0.55f);
    fx->speedLines = e;
    return fx;
}

CutFeedback* EffectsContent::BuildCutFeedback(GameObject* camera, const EffectsConfig& config) {
    GameObject* root = GameObject::Create("CutFeedback");
    auto* feedback = root->AddComponent<CutFeedback>();
    Transform& pool = GameObject::Create("Sparks", &root->transform())->transform();
    BurstLook look = kSparks;
    look.particles = config.cutSparks;
    feedback->sparkPool = MakePool("Sparks", pool, config.cutSparkPool, look, std::max(config.cutSparks, 1));
    for (const Ref<GameObject>& sparks : feedback->sparkPool) sparks->transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});  // up
    feedback->sparksPerCut = config.cutSparks;
    feedback->flashMaterial = Material::Create("Cut Flash", ShaderKind::Unlit);
    feedback->flashMaterial->SetColor(Color(kFlashGain, kFlashGain, kFlashGain, 1.0f));
    feedback->flashDuration = config.cutFlashTime;
    feedback->shaken = camera;
    feedback->shakeAmplitude = config.cutShakeAmplitude;
    feedback->shakeDuration = config.cutShakeDuration;
    return feedback;
}

void EffectsContent::BuildSounds(SoundsManager& sounds, const std::filesystem::path& audioFolder, const EffectsConfig& config) {
    for (int i = 0; i < SoundsManager::kSourceCount; ++i) {
        const char* name = SoundsManager::kSourceNames[static_cast<size_t>(i)];
        GameObject* go = GameObject::Create(name, &sounds.transform());
        auto* source = go->AddComponent<AudioSource>();
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->path = (audioFolder / (std::string(name) + ".ogg")).string();
        source->clip = clip;
        const bool music = i == 0;
        const bool loop = music || std::string(name).ends_with("_l");
        source->loop = loop;
        source->volume = music ? config.musicVolume : config.soundVolume;
        // Decoded now, while the scene loads, so that the first hit of a level does not wait on the disk.
        Audio::Device().Preload(*clip);
        sounds.Source(i) = source;
    }
}

void EffectsContent::BuildHatOffer(UIManager& ui, const CatalogueConfig& catalogue) {
    GameObject* stage = ui.hatOfferENV.get();
    if (stage == nullptr) return;
    Transform& hats = GameObject::Create("Hats", &stage->transform())->transform();
    const auto products = catalogue.Products(LocalProductType::Hat);
    for (size_t id = 6; id < products.size(); ++id) {
        const CatalogueConfig::Product& p = products[id];
        GameObject* model = OutfitModels::Build(OutfitModels::Hat(p.model), "Hat " + std::to_string(id), &hats, p.color, p.accent);
        if (model == nullptr) model = GameObject::Create("Hat " + std::to_string(id), &hats);
        // About a third of the view's width at the stage's distance, its brim at the stage's centre.
        model->transform().SetLocalScale(Vector3::one() * kHatScale);
        model->transform().SetLocalPosition({0.0f, -0.38f * kHatScale, 0.0f});
        model->SetActive(false);
        ui.hatsModels.push_back(model);
    }
    Transform& unlock = GameObject::Create("Unlock", &stage->transform())->transform();
    GameObject* burst = MakeBurst("UnlockBurst", &unlock, BurstLook{80, 5.0f, 1.2f, 0.12f, 180.0f, -0.1f, Color::FromBytes(255, 210, 63)});
    burst->GetComponent<ParticleEmitter>()->playOnAwake = true;
    burst->GetComponent<ParticleEmitter>()->rateOverTime = 60.0f;
    burst->GetComponent<ParticleEmitter>()->looping = true;
    burst->SetActive(false);
}

void EffectsContent::BuildGemSpinner() { GameObject::Create("GemSpinner")->AddComponent<GemSpinner>(); }

void EffectsContent::BuildWorldLabels() {
    GameObject* root = GameObject::Create("WorldLabels");
    root->AddComponent<Canvas>()->sortingOrder = -1;  // under every screen: the HUD reads over the track
    auto* labels = root->AddComponent<WorldLabels>();
    // A level's finish holds a handful of boxes; sixteen leave room for levels that place more.
    for (int i = 0; i < 16; ++i) {
        GameObject* go = GameObject::Create("worldLabel" + std::to_string(i + 1), &root->transform());
        auto* rect = go->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = Vector2(0.5f, 0.5f);
        rect->sizeDelta = Vector2(420.0f, 110.0f);
        auto* text = go->AddComponent<TextLabel>();
        text->fontSize = 64.0f;
        text->color = Color::white();
        text->shadowColor = Color(0.0f, 0.0f, 0.0f, 0.45f);
        text->bold = true;  // rimmed like the HUD's texts: these labels stand over the white track
        text->outlineColor = Color::FromBytes(27, 36, 64, 217);
        text->raycastTarget = false;
        go->SetActive(false);
        labels->pool.push_back(text);
    }
}

void EffectsContent::WireRewards(UIManager& ui, UiScreen& overlay, UiScreen& win, UiScreen& hatOffer, const EffectsConfig& config) {
    ui.diamondCounter = overlay.Require<RectTransform>("diamondCounter");
    ui.key = overlay.RequireObject("key");
    for (int i = 0; i < 3; ++i) ui.keys[static_cast<size_t>(i)] = overlay.Require<Image>("keySlot" + std::to_string(i + 1));
    if (GameObject* holder = overlay.RequireObject("ScreenGems")) {
        Transform& t = holder->transform();
        for (int i = 0; t.GetChild(i) != nullptr; ++i) ui.screenGems.push_back(&t.GetChild(i)->gameObject());
        // The layout draws the first gems; the rest of the pool copies the first one's look.
        const GameObject* first = ui.screenGems.empty() ? nullptr : ui.screenGems.front().get();
        while (first != nullptr && static_cast<int>(ui.screenGems.size()) < config.screenGems) {
            GameObject* gem = GameObject::Create("screenGem" + std::to_string(ui.screenGems.size() + 1), &t);
            auto* rect = gem->AddComponent<RectTransform>();
            const auto* model = first->GetComponent<RectTransform>();
            if (model != nullptr) {
                rect->anchorMin = model->anchorMin;
                rect->anchorMax = model->anchorMax;
                rect->pivot = model->pivot;
                rect->sizeDelta = model->sizeDelta;
            }
            if (const auto* look = first->GetComponent<Image>()) {
                auto* image = gem->AddComponent<Image>();
                image->sprite = look->sprite;
                image->color = look->color;
                image->preserveAspect = look->preserveAspect;
                image->raycastTarget = false;
            }
            gem->SetActive(false);
            ui.screenGems.push_back(gem);
        }
    }
    ui.gemRewardScreen = win.RequireObject("gemRewardScreen");
    ui.characterProgressionScreen = win.RequireObject("characterProgressionScreen");
    ui.diamondsPoint = win.Require<RectTransform>("diamondsPoint");
    ui.collectButton = win.RequireObject("collectButton");
    ui.nothxcollect = win.RequireObject("nothxcollect");
    ui.characterSlider = win.Require<Image>("characterSlider");
    ui.characterSliderPercentageText = win.Require<TextLabel>("characterSliderPercentageText");
    ui.plus20Button = win.RequireObject("plus20Button");
    ui.nothxplusButton = win.RequireObject("nothxplusButton");
    ui.hatOfferUI = hatOffer.RequireObject("hatOfferUI");
    ui.feedbackRise = config.feedbackRise;
}

/*
 * Runs a tower of platforms whose parts are found by child index: 0 and 1 are coloured parts, 2 is
 * the reward label. Start fixes the order that later indexing relies on, GetPlatformTarget turns a
 * jump strength into a platform and a reward, and ReleasePlatform slides out the platform chosen
 * last, doing nothing if none was chosen. _Update advances currentBonusIndex as the runner falls,
 * and the release animation reads that index to decide which platform flashes.
 */
#include "FallFinishScript.h"
#include "platform/math/Format.h"
#include "platform/math/Random.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TransformTweens.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/TextLabel.h"
#include <algorithm>
#include <cmath>

namespace {
constexpr float kSlideOut = -4.4f;      // local x the released platform's part slides to
constexpr float kSlideTime = 0.8f;
constexpr float kDropTime = 0.2f;
constexpr float kLandHeight = 4.0f;     // the runner lands this far above the slid part
constexpr float kPulseTime = 0.5f;
constexpr float kFlashTime = 0.3f;
constexpr float kNextPlatformDrop = 7.0f;

// Null for a missing object or too few children, so a lookup on an incomplete platform is skipped
// instead of failing.
Transform* Child(const GameObject* go, int index) {
    if (go == nullptr || go->transform().childCount() <= index) return nullptr;
    return go->transform().GetChild(index);
}

// Accepts null so that the result of Child can be passed straight in.
Material* OwnMaterial(const Transform* t) {
    Renderer* renderer = t != nullptr ? t->gameObject().GetComponent<Renderer>() : nullptr;
    return renderer != nullptr ? renderer->material() : nullptr;
}
}  // namespace

void FallFinishScript::Awake() {
    if (agent != nullptr && agent != this) Object::Destroy(agent);
    agent = this;
}

void FallFinishScript::OnDestroy() {
    // A tower replaced by a newer one must not clear the newer one's registration.
    if (agent == this) agent = nullptr;
}

void FallFinishScript::Start() {
    // Highest first, so index 0 is the top platform and n − 1 the lowest. Empty references sort as
    // height 0 and still take up an index; platforms of equal height keep their scene order.
    std::stable_sort(chuncks.begin(), chuncks.end(), [](const Ref<GameObject>& a, const Ref<GameObject>& b) {
        const float ya = a ? a->transform().position().y : 0.0f;
        const float yb = b ? b->transform().position().y : 0.0f;
        return ya > yb;
    });
    const int n = static_cast<int>(chuncks.size());
    for (int i = 0; i < n; ++i) {
        const GameObject* platform = chuncks[static_cast<size_t>(i)].get();
        // i / n never reaches 1: with 10 platforms the lowest takes the gradient's colour at 0.9.
        const Color c = enabledGradient.Evaluate(static_cast<float>(i) / static_cast<float>(n));
        for (int part = 0; part < 2; ++part) {
            if (Material* m = OwnMaterial(Child(platform, part))) m->SetColor(c);
        }
        const Transform* text = Child(platform, 2);
        if (auto* label = text != nullptr ? text->gameObject().GetComponentInChildren<TextLabel>(true) : nullptr) {
            // Must agree with the rewards GetPlatformTarget hands out: with 10 platforms the
            // labels show 1 to 9, then 100.
            label->text = Format::Sub("{0} <sprite=0>", i == n - 1 ? kPerfectReward : i + 1);
        }
    }
    if (currentBonusIndex < n && chuncks[static_cast<size_t>(currentBonusIndex)]) {
        currentPlayerTarget = chuncks[static_cast<size_t>(currentBonusIndex)]->transform().position().z - 3.0f;
    }
    SetRewardText(false);
    for (const Ref<GameObject>& row : gemLines) {
        if (!row) continue;
        const Vector3 p = row->transform().localPosition();
        // Replaces the row's x with a random one and keeps its height and depth.
        row->transform().SetLocalPosition(Vector3(Random::Range(-kGemRowSpread, kGemRowSpread), p.y, p.z));
    }
}

Transform* FallFinishScript::GetPlatformTarget(float jumpAmount) {
    const int n = static_cast<int>(chuncks.size());
    if (n == 0) return nullptr;
    // With 10 platforms a jump of 260 gives 10 × 260 / 500 = 5.2, so index 5 and a reward of 6. A
    // jump of 500 gives 10, which the clamp brings back to 9, the lowest; negative amounts land on
    // index 0.
    const int k = std::clamp(static_cast<int>(std::floor(static_cast<float>(n) * jumpAmount / kFullJump)), 0, n - 1);
    platformTarget = chuncks[static_cast<size_t>(k)];
    if (k == n - 1) {
        isPerfectJump = true;
        gemsReward = kPerfectReward;
    } else {
        gemsReward = k + 1;
    }
    // An empty slot also returns null, although the reward has been set by then.
    return platformTarget ? &platformTarget->transform() : nullptr;
}

void FallFinishScript::ReleasePlatform() {
    const int n = static_cast<int>(chuncks.size());
    if (n == 0) return;
    // _Update leaves the index at n once the last platform is passed; this brings it back to n −
    // 1.
    currentBonusIndex = std::clamp(currentBonusIndex, 0, n - 1);
    GameObject* platform = platformTarget.get();
    Transform* slider = Child(platform, 1);
    Transform* text = Child(platform, 2);
    if (slider == nullptr || text == nullptr) return;
    // As a child of the slider the label travels with it.
    text->SetParent(slider, true);
    // The tween may finish after the tower or the platform is gone, so the callback holds
    // references it can test rather than raw pointers.
    const Ref<FallFinishScript> self(this);
    const Ref<GameObject> platformRef(platform);
    // OutBack carries the part a little beyond −4.4 before it settles there.
    TransformTweens::LocalMoveX(*slider, kSlideOut, kSlideTime).SetEase(Ease::OutBack).OnComplete([self, platformRef] {
        if (!self || !platformRef) return;
        Transform* part = Child(platformRef.get(), 1);
        if (part == nullptr) return;
        if (self->player) {
            const Vector3 p = self->player->transform().position();
            // Only the height changes; the runner keeps its x and z while dropping to 4 units
            // above the part.
            TransformTweens::Move(self->player->transform(), Vector3(p.x, part->position().y + kLandHeight, p.z), kDropTime);
        }
        if (self->sparks) {
            self->sparks->transform().SetPosition(part->position());
            self->sparks->SetActive(true);
        }
        // Undoes the reparenting above. The label goes back under the platform, where the lookup
        // of child 2 that follows expects it.
        if (part->childCount() > 0) part->GetChild(0)->SetParent(&platformRef->transform(), true);
        if (Transform* reward = Child(platformRef.get(), 2)) {
            // Loops without end between the label's own scale and 1.25 times it.
            TransformTweens::Scale(*reward, reward->localScale() * 1.25f, kPulseTime).SetLoops(-1, LoopType::Yoyo);
        }
        const int n = static_cast<int>(self->chuncks.size());
        const int index = self->currentBonusIndex;
        Material* flash = OwnMaterial(Child(self->chuncks[static_cast<size_t>(index)].get(), 1));
        if (flash != nullptr) {
            const Color from = flash->color();
            // The flash peaks at one and a half times the platform's gradient colour. Three yoyo
            // legs run up, down and up again, so it ends on the bright colour.
            const Color to = self->enabledGradient.Evaluate(static_cast<float>(index) / static_cast<float>(n)) * 1.5f;
            const Ref<GameObject> flashed(self->chuncks[static_cast<size_t>(index)]);
            Tweens::Value(from, to, kFlashTime, [flashed](Color c) {
                // The material is looked up on every step, so the flash stops having an effect if
                // the platform is destroyed midway.
                if (Material* m = OwnMaterial(Child(flashed.get(), 1))) m->SetColor(c);
            }).SetLoops(3, LoopType::Yoyo);
        }
    });
}

void FallFinishScript::SetRewardText(bool visible) {
    for (const Ref<GameObject>& platform : chuncks) {
        if (Transform* text = Child(platform.get(), 2)) text->gameObject().SetActive(visible);
    }
}

void FallFinishScript::_Update() {
    const int n = static_cast<int>(chuncks.size());
    // Passes at most one platform per call, so a fast fall is caught up over several calls.
    if (currentBonusIndex < n && player && player->transform().position().y < currentPlayerTarget) {
        ++currentBonusIndex;
        ++currentMulti;
        if (currentBonusIndex < n && chuncks[static_cast<size_t>(currentBonusIndex)]) {
            // A platform counts as passed only well below it: one at y = 20 is counted when the
            // runner drops under 13.
            currentPlayerTarget = chuncks[static_cast<size_t>(currentBonusIndex)]->transform().position().y - kNextPlatformDrop;
        }
    }
    const float turn = kGemTurnSpeed * Time::deltaTime();
    for (const Ref<GameObject>& row : gemLines) {
        if (!row) continue;
        // Turning about the world's vertical keeps tilted gems spinning upright; at 60 frames a
        // second each step is 3 degrees.
        for (Transform* gem : row->transform().children()) gem->Rotate(Vector3::up(), turn, Space::World);
    }
}

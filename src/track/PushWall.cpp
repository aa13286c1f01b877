/*
 * Runs a wall's countdown. Start records where the slide begins and copies startAmount into the
 * fractional pushAmount; each DecressAmount call lowers pushAmount and derives the label, score
 * and position from it. During pushing startAmount stays put as the divisor, and UpdateValue
 * changes it without touching pushAmount.
 */
#include "PushWall.h"
#include "NumberLabel.h"
#include "flow/GameManager.h"
#include "flow/Presentation.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include <algorithm>

namespace {
constexpr int kZeroShows = 99;  // what a wall of 0 shows
constexpr float kRate = 100.0f;  // the count falls by kRate / (startAmount / kRateSpan) a second
constexpr float kRateSpan = 15.0f;
}  // namespace

void PushWall::Start() {
    startPosition = transform().position();
    pushAmount = static_cast<float>(startAmount);
    UpdateValue(startAmount);
    lastKnowINT = startAmount;
}

void PushWall::UpdateValue(int value) {
    startAmount = value;
    if (myText) myText->Show(value == 0 ? kZeroShows : value);
    gameObject().layer = value == 0 ? 0 : kPushLayer;
}

void PushWall::UpdateColor(Colors color) {
    myColor = color;
    const size_t index = static_cast<size_t>(color);
    // A colour without a material is still recorded in myColor, but the wall keeps its present
    // look.
    if (index >= _materials.size()) return;
    if (auto* renderer = GetComponentInChildren<MeshRenderer>(true)) renderer->SetSharedMaterial(_materials[index]);
}

void PushWall::DecressAmount() {
    // A wall of 0 (or less) is not pushable: its rate and its slide would divide by zero.
    if (startAmount <= 0 || destroyRequested()) return;
    const float start = static_cast<float>(startAmount);
    // With startAmount 30 the count falls by 100 / (30 / 15) = 50 a second and lasts 0.6 s; with
    // 60 it falls by 25 and lasts 2.4 s.
    pushAmount -= Time::deltaTime() * kRate / (start / kRateSpan);
    if (myText) myText->Show(Mathf::RoundToInt(std::max(pushAmount, 0.0f)));
    const int whole = Mathf::RoundToInt(pushAmount);
    if (whole != lastKnowINT) {
        lastKnowINT = whole;
        if (GameManager::agent != nullptr) GameManager::agent->AddScore(1);
    }
    const float f = Mathf::Clamp01(1.0f - pushAmount / start);
    // Measured from startPosition each time, so no error builds up: 15 left of 30 gives f = 0.5
    // and 1.1 units.
    transform().SetPosition(startPosition + transform().forward() * (kSlide * f));
    if (pushAmount <= 0.0f) {
        Presentation::Get().Impact(HapticType::Medium);
        Object::Destroy(&gameObject());
    }
}

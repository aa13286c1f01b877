/*
 * Floats a text message up and takes it down again after kShowSeconds. DisPlay clears a running
 * message through Hide, starts the fade and two vertical moves, and schedules the next Hide. Hide
 * thus serves both as the timer's action and as the reset, and it cancels the pending timer when
 * called early.
 */
#include "TipsPanel.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UITweens.h"

void TipsPanel::Awake() {
    Instance = this;
    if (bg == nullptr && transform().childCount() > 0) bg = &transform().GetChild(0)->gameObject();
    if (bg != nullptr) {
        // Taken once, before any motion. DisPlay returns bg to it each time, so repeated messages
        // do not climb by another 60.
        if (auto* rect = bg->GetComponent<RectTransform>()) oriPos = rect->anchoredPosition;
    }
}

void TipsPanel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TipsPanel::DisPlay(const std::string& text) {
    if (!text.empty() && tips != nullptr) tips->text = text;
    // Without this the old timer would close the new message: one shown 2 s after the last would
    // vanish after 0.5 s.
    if (isShow) Hide();
    isShow = true;
    auto* bgRect = bg != nullptr ? bg->GetComponent<RectTransform>() : nullptr;
    if (bgRect != nullptr) bgRect->anchoredPosition = oriPos;
    if (bg != nullptr) bg->SetActive(true);
    if (group != nullptr) UITweens::Fade(*group, 1.0f, 0.8f).SetEase(Ease::OutSine);
    if (bgRect != nullptr) UITweens::AnchorPosY(*bgRect, oriPos.y + 60.0f, 0.3f);
    if (auto* own = GetComponent<RectTransform>()) UITweens::AnchorPosY(*own, 30.0f, 0.5f).SetEase(Ease::InExpo);
    Ref<TipsPanel> self(this);
    _pendingHide = Tweens::DelayedCall(kShowSeconds, [self] {
        if (self) self->Hide();
    }).SetLink(gameObject().handle());
}

void TipsPanel::Hide() {
    // The motion of an earlier message stops too, so a new one starts from the start position.
    if (group != nullptr) {
        Tweens::KillTarget(group);
        group->alpha = 0.0f;
    }
    if (auto* own = GetComponent<RectTransform>()) {
        Tweens::KillTarget(own);
        // Only y was animated, so x keeps its value.
        own->anchoredPosition.y = 0.0f;
    }
    if (bg != nullptr) {
        if (auto* bgRect = bg->GetComponent<RectTransform>()) Tweens::KillTarget(bgRect);
        bg->SetActive(false);
    }
    isShow = false;
    _pendingHide.Kill();
}

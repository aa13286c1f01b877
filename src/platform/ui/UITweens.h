#pragma once
#include "CanvasGroup.h"
#include "Graphic.h"
#include "Image.h"
#include "RectTransform.h"
#include "Slider.h"
#include "platform/tween/Tweens.h"

// Tween presets on UI components. Each tween targets the component (Tweens::KillTarget(&component)
// cancels it) and is linked to its game object, so it dies silently with the object. Values start from
// what the component shows when the tween starts (after its delay).
struct UITweens {
    // The graphic's alpha (an image's or a label's), keeping its colour.
    static Tween Fade(Graphic& graphic, float endAlpha, float duration);
    static Tween Color(Graphic& graphic, ::Color end, float duration);
    static Tween Fade(CanvasGroup& group, float endAlpha, float duration);
    static Tween FillAmount(Image& image, float end, float duration);  // end clamped to 0–1
    static Tween AnchorPos(RectTransform& rect, Vector2 end, float duration);
    static Tween AnchorPosX(RectTransform& rect, float end, float duration);
    static Tween AnchorPosY(RectTransform& rect, float end, float duration);
    // Moves the pivot to a screen point (pixels), as flying gems travel to the gem counter. The path is
    // worked out in anchored units when the tween starts, so it holds if the screen is resized midway.
    static Tween Move(RectTransform& rect, Vector2 screenEnd, float duration);
    static Tween Value(Slider& slider, float end, float duration);
};

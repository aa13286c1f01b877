/*
 * Builds tweens from a getter, a setter and an end value for UI components, and passes each
 * through Bind, which sets its target and link. The lambdas hold raw pointers to the components,
 * so the link to the game object is what ends a tween before its pointer dangles.
 */
#include "UITweens.h"
#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include <memory>

namespace {
template <class T>
Tween Bind(Tween tw, T& component) {
    return tw.SetTarget(&component).SetLink(component.gameObject().handle());
}
}  // namespace

// Touches alpha alone, so the other channels can change meanwhile; the Color tween writes all four
// and would overwrite a Fade running on the same graphic.
Tween UITweens::Fade(Graphic& graphic, float endAlpha, float duration) {
    Graphic* g = &graphic;
    return Bind(Tweens::To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, endAlpha, duration), graphic);
}

// The type is written ::Color because inside UITweens the plain name means this function.
Tween UITweens::Color(Graphic& graphic, ::Color end, float duration) {
    Graphic* g = &graphic;
    return Bind(Tweens::To([g] { return g->color; }, [g](::Color c) { g->color = c; }, end, duration), graphic);
}

Tween UITweens::Fade(CanvasGroup& group, float endAlpha, float duration) {
    CanvasGroup* g = &group;
    return Bind(Tweens::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, endAlpha, duration), group);
}

Tween UITweens::FillAmount(Image& image, float end, float duration) {
    Image* i = &image;
    // Clamped on every step as well as at the end value, since an overshooting ease can pass the
    // end on its way.
    return Bind(Tweens::To([i] { return i->fillAmount; }, [i](float v) { i->fillAmount = Mathf::Clamp01(v); },
                           Mathf::Clamp01(end), duration),
                image);
}

Tween UITweens::AnchorPos(RectTransform& rect, Vector2 end, float duration) {
    RectTransform* r = &rect;
    return Bind(Tweens::To([r] { return r->anchoredPosition; }, [r](Vector2 p) { r->anchoredPosition = p; }, end, duration), rect);
}

// Only x is written, so it can run alongside AnchorPosY on the same rectangle; the two share a
// target, though, so killing by target stops both.
Tween UITweens::AnchorPosX(RectTransform& rect, float end, float duration) {
    RectTransform* r = &rect;
    return Bind(Tweens::To([r] { return r->anchoredPosition.x; }, [r](float x) { r->anchoredPosition.x = x; }, end, duration), rect);
}

Tween UITweens::AnchorPosY(RectTransform& rect, float end, float duration) {
    RectTransform* r = &rect;
    return Bind(Tweens::To([r] { return r->anchoredPosition.y; }, [r](float y) { r->anchoredPosition.y = y; }, end, duration), rect);
}

Tween UITweens::Move(RectTransform& rect, Vector2 screenEnd, float duration) {
    RectTransform* r = &rect;
    // Runs on progress 0→1 (eased as the tween is); the anchored end is found at the first update, from
    // where the element is then, so the game's own OnStart stays free.
    struct Path {
        bool known = false;
        Vector2 from, to;
    };
    // Held by shared_ptr so that copies of the setter lambda see the same endpoints, and they are
    // worked out once.
    auto path = std::make_shared<Path>();
    return Bind(Tweens::Value(0.0f, 1.0f, duration,
                              [r, path, screenEnd](float t) {
                                  if (!path->known) {
                                      path->known = true;
                                      path->from = r->anchoredPosition;
                                      // SetPosition serves as the converter from pixels to
                                      // anchored units: the element is put at the goal, its
                                      // anchoredPosition is read back, and the assignment below
                                      // moves it onto the path within the same call.
                                      r->SetPosition(screenEnd);
                                      path->to = r->anchoredPosition;
                                  }
                                  r->anchoredPosition = path->from + (path->to - path->from) * t;
                              }),
                rect);
}

// Going through SetValue clamps and snaps each step and moves the fill with it; with wholeNumbers
// the bar advances in jumps.
Tween UITweens::Value(Slider& slider, float end, float duration) {
    Slider* s = &slider;
    return Bind(Tweens::To([s] { return s->value(); }, [s](float v) { s->SetValue(v); }, end, duration), slider);
}

#pragma once
#include "RectTransform.h"
#include "platform/scene/Component.h"
#include <vector>

// The root of a screen's UI, drawn over the scene in screen space. Its object covers the whole screen
// whatever its own RectTransform says; layouts are written for `referenceResolution` (portrait phone
// pixels) and scaled to the real screen. Canvases draw in increasing `sortingOrder` (creation order among
// equals), so a higher one lies on top and takes the pointer first. A disabled canvas, or one on an
// inactive object, draws nothing and takes no pointer, while its children keep their own state.
class Canvas final : public Component {
public:
    ~Canvas() override;

    int sortingOrder = 0;
    Vector2 referenceResolution{1080.0f, 1920.0f};  // canvas units the layouts are written in
    // 0 scales by the width, 1 by the height, between blends them (in log space, so 0.5 of a screen twice
    // as tall gives a factor that is the geometric mean). Width by default: a portrait layout must keep
    // its sides on screen on taller phones; the extra height goes to the stretched elements.
    float matchWidthOrHeight = 0.0f;

    // Screen pixels per canvas unit on a screen of `screenSize` pixels.
    float ScaleFactor(Vector2 screenSize) const;
    // The canvas's own placement: the whole screen, at the scale factor.
    ScreenPlacement RootPlacement(Vector2 screenSize) const;

    // Enabled canvases on active objects, in the order they draw (lowest sortingOrder first). The list
    // is the registry itself, sorted in place: no allocation, valid until a canvas is enabled or disabled.
    static const std::vector<Canvas*>& InDrawOrder();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();
    static inline std::vector<Canvas*> _live;
};

#pragma once
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineHarness.h"

// A portrait screen of 540 × 960 pixels: half the reference resolution, so one canvas unit is half a pixel.
class UITest : public EngineTest {
protected:
    static constexpr float kWidth = 540.0f;
    static constexpr float kHeight = 960.0f;

    void SetUp() override {
        EngineTest::SetUp();
        Input::SetScreenSize({kWidth, kHeight});
    }

    static Canvas* MakeCanvas(const char* name, int sortingOrder = 0) {
        auto* canvas = GameObject::Create(name)->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }
    // An element pinned to its parent's centre, offset by `pos`, `size` canvas units large.
    static RectTransform* MakeRect(const char* name, Transform& parent, Vector2 pos, Vector2 size) {
        GameObject* go = GameObject::Create(name, &parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
    static Button* MakeButton(const char* name, Transform& parent, Vector2 pos, Vector2 size) {
        RectTransform* rt = MakeRect(name, parent, pos, size);
        rt->gameObject().AddComponent<Image>();
        return rt->gameObject().AddComponent<Button>();
    }
    // Pixels from canvas units about the screen's centre, for points on a canvas of scale 0.5.
    static Vector2 Screen(Vector2 canvasOffset) { return {kWidth / 2 + canvasOffset.x / 2, kHeight / 2 + canvasOffset.y / 2}; }
};

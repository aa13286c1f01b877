#pragma once
#include "ContentProblem.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class Button;
class Canvas;
class CanvasGroup;
class RectTransform;
class Slider;

// One element of a layout file, checked: what its object and components are built with.
struct UiElementData {
    std::string name;
    std::string path;  // "MainMenu/Content/levelText", for messages
    bool active = true;
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vector2 pos;
    Vector2 size{100.0f, 100.0f};
    Vector2 scale{1.0f, 1.0f};

    struct ImagePart {
        Color color = Color::white();
        std::string sprite;
        FillMethod fill = FillMethod::None;
        float fillAmount = 1.0f;
        float radius = 0.0f;
        bool raycastTarget = true;
        bool preserveAspect = false;
        float shine = 0.0f;  // seconds per sweep of a shine across the image; 0 = none
    };
    struct TextPart {
        std::string text;
        float size = 36.0f;
        Color color = Color::white();
        TextAlignment align = TextAlignment::Center;
        Color shadow = Color::clear();
        Color outline = Color::clear();
        float outlineWidth = 6.0f;
        bool bold = false;
        bool raycastTarget = false;  // labels let the pointer through unless asked
    };
    struct ButtonPart {
        bool interactable = true;
    };
    struct SliderPart {
        float min = 0.0f, max = 1.0f, value = 0.0f;
        bool whole = false;
        std::string fill;  // name of the descendant whose rectangle is the fill
    };
    struct GroupPart {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    std::optional<ImagePart> image;
    std::optional<TextPart> text;
    std::optional<ButtonPart> button;
    std::optional<SliderPart> slider;
    std::optional<GroupPart> group;
    std::vector<UiElementData> children;
};

// What one build of a layout made: the canvas and its objects by element name. Lookups are meant for the
// scene builder, right after the build; the objects are the scene's and die with it.
class UiScreen {
public:
    std::string file;             // "ui/main_menu.json"
    Canvas* canvas = nullptr;     // on the root object
    GameObject* root = nullptr;
    // What Require found missing, each naming the file and the element.
    ContentProblems problems;

    GameObject* Find(std::string_view name) const;
    // The component T on the named element; nullptr when there is no such element or it lacks T.
    template <class T>
    T* Get(std::string_view name) const;
    // As Get, but a missing element or component is written to `problems`
    // ("ui/win.json: element 'collectButton' has no Button").
    template <class T>
    T* Require(std::string_view name);
    GameObject* RequireObject(std::string_view name);

private:
    friend class UiLayout;
    void Note(std::string_view name, std::string_view what);
    std::vector<std::pair<std::string, GameObject*>> _named;  // in file order
};

// A screen layout from assets/ui: a tree of elements, each a named object with a RectTransform and the
// UI components it lists. The file's top object is the root element, whose object gets the Canvas; its
// "canvas" entry sets the canvas (sortingOrder, referenceResolution, matchWidthOrHeight). The format:
//
//   element:  "name" (required, unique in the file), "active" (default true), placement, parts,
//             "children": [elements, drawn in order, each on top of the ones before]
//   placement (canvas units of the 1080 × 1920 reference screen):
//             "anchor": a preset ("center", "top", "bottom", "left", "right", "top-left", "top-right",
//                       "bottom-left", "bottom-right", "stretch", "top-stretch", "middle-stretch",
//                       "bottom-stretch", "left-stretch", "center-stretch", "right-stretch"),
//             or "anchorMin" / "anchorMax": [x, y] fractions of the parent (default the centre);
//             "pivot": [x, y] (default the middle of the anchors: a "top" element hangs from its top);
//             "pos": [x, y] from the anchors to the pivot; "size": [w, h] added to the anchors' span
//             (default [100, 100]); "scale": a number or [x, y]
//   parts:    "image":  {"color", "sprite" (a UiSprites name), "fill" ("none", "horizontal", "vertical",
//                        "radial"), "fillAmount", "radius", "raycastTarget" (true), "preserveAspect",
//                        "shine" (seconds per sweep of a looping shine across the image)}
//             "text":   {"text", "size" (36), "color", "align" ("top-left" … "center" … "bottom-right"),
//                        "shadow" (a colour; none by default), "outline" (a colour; none by default),
//                        "outlineWidth" (canvas units, 6), "bold" (false), "raycastTarget" (false)}
//             "button": {"interactable"}
//             "slider": {"min", "max", "value", "whole", "fill" (a descendant element's name)}
//             "group":  {"alpha", "interactable", "blocksRaycasts"}  (a CanvasGroup)
//   colours:  as every content file writes them (ContentColor): "#rrggbb", "#rrggbbaa" or [r, g, b(, a)]
// Keys starting with '_' are notes. Anything else is an error that names the file, the element and
// the key; a file with errors builds nothing.
class UiLayout {
public:
    struct CanvasSettings {
        int sortingOrder = 0;
        Vector2 referenceResolution{1080.0f, 1920.0f};
        float matchWidthOrHeight = 0.0f;
    };

    // `file` names the layout in messages ("ui/main_menu.json"). Problems are appended to `problems`.
    static std::optional<UiLayout> Parse(const std::string& text, const std::string& file, ContentProblems& problems);
    // Messages name the file as ContentFile::Label does ("ui/main_menu.json").
    static std::optional<UiLayout> LoadFile(const std::filesystem::path& path, ContentProblems& problems);
    // Every *.json of a folder, by file name without ".json" ("main_menu"); files with problems are left out.
    static std::map<std::string, UiLayout> LoadFolder(const std::filesystem::path& folder, ContentProblems& problems);

    // Builds the hierarchy under `parent` (the scene's top level when null). Call it inside a scene or
    // template build so that every field is set before the objects wake.
    UiScreen Build(Transform* parent = nullptr) const;

    const std::string& file() const { return _file; }
    const UiElementData& root() const { return *_root; }
    const CanvasSettings& canvas() const { return _canvas; }
    bool Has(std::string_view name) const;

private:
    std::string _file;
    CanvasSettings _canvas;
    std::shared_ptr<const UiElementData> _root;  // shared: layouts are loaded once and built per scene
};

template <class T>
T* UiScreen::Get(std::string_view name) const {
    GameObject* go = Find(name);
    if (go == nullptr) return nullptr;
    return go->template GetComponent<T>();
}

namespace ui_layout_detail {
template <class T> inline constexpr const char* kComponentName = "component";
template <> inline constexpr const char* kComponentName<TextLabel> = "TextLabel";
template <> inline constexpr const char* kComponentName<Image> = "Image";
template <> inline constexpr const char* kComponentName<Button> = "Button";
template <> inline constexpr const char* kComponentName<Slider> = "Slider";
template <> inline constexpr const char* kComponentName<RectTransform> = "RectTransform";
template <> inline constexpr const char* kComponentName<CanvasGroup> = "CanvasGroup";
template <> inline constexpr const char* kComponentName<Canvas> = "Canvas";
}  // namespace ui_layout_detail

template <class T>
T* UiScreen::Require(std::string_view name) {
    GameObject* go = RequireObject(name);
    if (go == nullptr) return nullptr;
    T* c = go->template GetComponent<T>();
    if (c == nullptr) Note(name, std::string("has no ") + ui_layout_detail::kComponentName<T>);
    return c;
}

/*
 * Turns the JSON text of a UI screen into a checked tree of element data, and that tree into live
 * GameObjects. Parse hands the root object to a Reader, which goes on after a mistake and adds
 * every problem it meets to the caller's list; a single one is enough for Parse to return no
 * layout. Build then walks the accepted tree, creates one object per element, records it by name
 * and adds the components its parts ask for. Sliders are finished last, since they refer to other
 * elements. Element names are unique within a file, and the lookups by name rely on that.
 */
#include "UiLayout.h"
#include "UiSprites.h"
#include "ContentColor.h"
#include "ContentFile.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIShineEffect.h"
#include "ui/ShineUI.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {
using nlohmann::json;
namespace fs = std::filesystem;

bool IsNote(const std::string& key) { return ContentFile::IsNote(key); }

// Anchors are fractions of the parent, with (0, 0) at the bottom left. Equal min and max pin the
// element to a point; where they differ it stretches, so "top-stretch", (0, 1) to (1, 1), spans
// the full width along the top edge.
struct AnchorPreset {
    const char* name;
    Vector2 min, max;
};
constexpr AnchorPreset kAnchors[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},   {"top", {0.5f, 1}, {0.5f, 1}},
    {"bottom", {0.5f, 0}, {0.5f, 0}},         {"left", {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}},          {"top-left", {0, 1}, {0, 1}},
    {"top-right", {1, 1}, {1, 1}},            {"bottom-left", {0, 0}, {0, 0}},
    {"bottom-right", {1, 0}, {1, 0}},         {"stretch", {0, 0}, {1, 1}},
    {"top-stretch", {0, 1}, {1, 1}},          {"middle-stretch", {0, 0.5f}, {1, 0.5f}},
    {"bottom-stretch", {0, 0}, {1, 0}},       {"left-stretch", {0, 0}, {0, 1}},
    {"center-stretch", {0.5f, 0}, {0.5f, 1}}, {"right-stretch", {1, 0}, {1, 1}},
};

// Choice and Choices work on any table whose entries have these two member names, so keep them
// when adding a table.
struct AlignName {
    const char* name;
    TextAlignment value;
};
constexpr AlignName kAligns[] = {
    {"top-left", TextAlignment::TopLeft}, {"top", TextAlignment::Top},       {"top-right", TextAlignment::TopRight},
    {"left", TextAlignment::Left},        {"center", TextAlignment::Center}, {"right", TextAlignment::Right},
    {"bottom-left", TextAlignment::BottomLeft}, {"bottom", TextAlignment::Bottom},
    {"bottom-right", TextAlignment::BottomRight},
};

struct FillName {
    const char* name;
    FillMethod value;
};
constexpr FillName kFills[] = {
    {"none", FillMethod::None}, {"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical},
    {"radial", FillMethod::Radial360},
};

// Lists a table's names for a problem message; kFills gives 'none', 'horizontal', 'vertical',
// 'radial'. New entries show up in the messages by themselves.
template <class Table>
std::string Choices(const Table& table) {
    std::string s;
    for (const auto& e : table) s += (s.empty() ? "'" : ", '") + std::string(e.name) + "'";
    return s;
}

// Reads one file's elements, writing each problem with the file and the element's path.
class Reader {
public:
    // Both arguments are kept by reference and must outlive the reader.
    Reader(const std::string& file, ContentProblems& problems) : _file(file), _problems(problems) {}

    // The list may already hold problems of other files, so only those added since this reader was
    // made count: 3 then and 5 now gives 2.
    size_t problemCount() const { return _problems.size() - _start; }

    void FileProblem(const std::string& message) { _problems.push_back({_file, "", "", message}); }
    void CanvasProblem(const std::string& field, const std::string& message) {
        _problems.push_back({_file, "canvas", field, "'" + field + "' " + message});
    }

    // Fills `out` from one object and calls itself for the children. Bad values are reported and
    // leave the default in place, so one pass finds as many problems as it can.
    void ReadElement(const json& j, const std::string& parentPath, UiElementData& out) {
        if (!j.is_object()) {
            FileProblem("under '" + parentPath + "': an element must be an object {\"name\": …}");
            return;
        }
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
            FileProblem("under '" + (parentPath.empty() ? std::string("the top") : parentPath) +
                        "': an element has no \"name\" (every element needs a name, unique in the file)");
            // A placeholder, so that later problems of this element still have a name to show.
            out.name = "?";
        } else {
            out.name = j["name"].get<std::string>();
        }
        // The children get this as their parent path, so it must be set before they are read. An
        // icon in a row of a panel becomes "panel/row/icon".
        out.path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
        // emplace does not replace an entry, so the first element keeps the name and the message
        // can point to its path. The map serves the whole recursion, which makes names unique
        // across the file and not just among siblings.
        if (auto [it, fresh] = _paths.emplace(out.name, out.path); !fresh) {
            Problem(out, "", "the name is already used by '" + it->second + "'; names must be unique in the file");
        }
        // These record that a key was present; the pivot default after the loop depends on them.
        bool anchored = false;
        bool pivoted = false;
        // This json type keeps object keys sorted, so "anchor" is read before "anchorMax" and
        // "anchorMin". Either of those therefore overrides its half of a preset, whatever the
        // order in the file.
        for (const auto& [key, value] : j.items()) {
            if (IsNote(key) || key == "name") continue;
            if (key == "active") {
                Bool(out, key, value, out.active);
            } else if (key == "anchor") {
                anchored = true;
                Anchor(out, value);
            } else if (key == "anchorMin") {
                anchored = true;
                Pair(out, key, value, out.anchorMin);
            } else if (key == "anchorMax") {
                anchored = true;
                Pair(out, key, value, out.anchorMax);
            } else if (key == "pivot") {
                pivoted = true;
                Pair(out, key, value, out.pivot);
            } else if (key == "pos") {
                Pair(out, key, value, out.pos);
            } else if (key == "size") {
                Pair(out, key, value, out.size);
            } else if (key == "scale") {
                // One number scales both axes: 1.5 gives (1.5, 1.5). Anything else must be a pair.
                if (Sane(value)) {
                    out.scale = Vector2(value.get<float>(), value.get<float>());
                } else {
                    Pair(out, key, value, out.scale);
                }
            } else if (key == "image") {
                ReadImage(out, value);
            } else if (key == "text") {
                ReadText(out, value);
            } else if (key == "button") {
                ReadButton(out, value);
            } else if (key == "slider") {
                ReadSlider(out, value);
            } else if (key == "group") {
                ReadGroup(out, value);
            } else if (key == "children") {
                if (!value.is_array()) {
                    Problem(out, key, "must be a list of elements");
                    continue;
                }
                // Sized once, before any child is read, so the references passed down stay valid
                // during the recursion.
                out.children.resize(value.size());
                for (size_t i = 0; i < value.size(); ++i) ReadElement(value[i], out.path, out.children[i]);
            } else if (key == "canvas" && parentPath.empty()) {
                continue;  // the root's canvas settings, read by the caller
            } else {
                Problem(out, key, "is not an element key (name, active, anchor, anchorMin, anchorMax, pivot, pos, size, "
                                  "scale, image, text, button, slider, group, children; '_' starts a note)");
            }
        }
        // Without its own pivot an element takes the middle of its anchors: "top-left" gives (0,
        // 1) and "top-stretch" gives (0.5, 1). This has to wait until all keys are read, since
        // both anchors and pivot must be known.
        if (anchored && !pivoted) out.pivot = (out.anchorMin + out.anchorMax) * 0.5f;
        // Checked after the loop, when the children are in place. An empty name means the slider
        // has no fill, and the slider itself does not count as its own fill.
        if (out.slider && !out.slider->fill.empty() && !HasDescendant(out, out.slider->fill)) {
            Problem(out, "slider.fill", "names '" + out.slider->fill + "', which is not an element inside '" + out.name + "'");
        }
    }

    void ReadCanvas(const json& j, UiLayout::CanvasSettings& out) {
        if (!j.is_object()) {
            FileProblem("'canvas' must be an object {\"sortingOrder\", \"referenceResolution\", \"matchWidthOrHeight\"}");
            return;
        }
        // Pair reports against an element, so this one stands in for the canvas settings.
        UiElementData where;
        where.name = "canvas";
        where.path = "canvas";
        for (const auto& [key, value] : j.items()) {
            if (IsNote(key)) continue;
            if (key == "sortingOrder") {
                // The type test refuses 2.5 and also 2.0. The range is tested as a double before
                // the conversion to int, so a huge number cannot wrap round into the allowed
                // range.
                if (value.is_number_integer() && std::abs(value.get<double>()) <= 32767) {
                    out.sortingOrder = value.get<int>();
                } else {
                    CanvasProblem(key, "must be a whole number from -32767 to 32767");
                }
            } else if (key == "referenceResolution") {
                Pair(where, key, value, out.referenceResolution);
                // Pair leaves the old value when it fails, so this tests either the new pair or
                // the default. Zero on one axis is enough to be refused.
                if (out.referenceResolution.x <= 0 || out.referenceResolution.y <= 0) {
                    CanvasProblem(key, "must be two numbers above 0");
                }
            } else if (key == "matchWidthOrHeight") {
                // The type is tested first because get<double>() throws on a value that is not a
                // number.
                if (value.is_number() && value.get<double>() >= 0.0 && value.get<double>() <= 1.0) {
                    out.matchWidthOrHeight = value.get<float>();
                } else {
                    CanvasProblem(key, "must be a number from 0 (width) to 1 (height)");
                }
            } else {
                CanvasProblem(key, "is not a canvas setting (sortingOrder, referenceResolution, matchWidthOrHeight)");
            }
        }
    }

private:
    // The path is added only where it says more than the name: an icon in a panel reads "element
    // 'icon' (panel/icon)", the root just its name. An empty key marks a problem of the element as
    // a whole and drops the key from the message.
    void Problem(const UiElementData& e, const std::string& key, const std::string& message) {
        std::string element = "element '" + e.name + "'";
        if (e.path != e.name) element += " (" + e.path + ")";
        _problems.push_back({_file, element, key, (key.empty() ? "" : "'" + key + "' ") + message});
    }

    // Searches at any depth below `e`, but never matches `e` itself.
    static bool HasDescendant(const UiElementData& e, const std::string& name) {
        for (const UiElementData& c : e.children) {
            if (c.name == name || HasDescendant(c, name)) return true;
        }
        return false;
    }

    // Strict: 0, 1 and "true" are refused, and `out` then keeps its value.
    void Bool(const UiElementData& e, const std::string& key, const json& v, bool& out) {
        if (v.is_boolean()) {
            out = v.get<bool>();
        } else {
            Problem(e, key, "must be true or false");
        }
    }
    // Layout numbers are canvas units, sizes and fractions: none is beyond a million.
    static constexpr float kMaxMagnitude = 1e6f;
    // Compared as a double, so a number too large for a float is refused before anything converts
    // it to one.
    static bool Sane(const json& v) { return v.is_number() && std::abs(v.get<double>()) <= kMaxMagnitude; }

    void Number(const UiElementData& e, const std::string& key, const json& v, float& out, float lo = -kMaxMagnitude,
                float hi = kMaxMagnitude) {
        // Both limits are allowed, and a value outside them is reported, not clamped. The
        // comparison is made in float on purpose of the limits' own type: 0.1 in the file equals
        // the limit 0.1f, while as a double it would fall just below it.
        if (Sane(v) && v.get<float>() >= lo && v.get<float>() <= hi) {
            out = v.get<float>();
        } else {
            Problem(e, key, "must be a number from " + Shown(lo) + " to " + Shown(hi));
        }
    }
    void Pair(const UiElementData& e, const std::string& key, const json& v, Vector2& out) {
        // The size is tested before the elements are reached, and `out` changes only when both
        // numbers pass, so a half-written pair cannot occur.
        if (v.is_array() && v.size() == 2 && Sane(v[0]) && Sane(v[1])) {
            out = Vector2(v[0].get<float>(), v[1].get<float>());
        } else {
            Problem(e, key, "must be two numbers [x, y], each from " + Shown(-kMaxMagnitude) + " to " + Shown(kMaxMagnitude));
        }
    }
    void ColorOf(const UiElementData& e, const std::string& key, const json& v, ::Color& out) {
        if (const auto c = ContentColor::Parse(v)) out = *c;
        else Problem(e, key, std::string("must be ") + ContentColor::kExpected);
    }
    template <class Table, class T>
    void Choice(const UiElementData& e, const std::string& key, const json& v, const Table& table, T& out) {
        // Names must match exactly, including case. A value that is not a string falls through to
        // the same message as an unknown name.
        if (v.is_string()) {
            for (const auto& entry : table) {
                if (v.get<std::string>() == entry.name) {
                    out = entry.value;
                    return;
                }
            }
        }
        Problem(e, key, "must be one of " + Choices(table));
    }
    // Guards each part reader: when this returns false the problem is already reported and the
    // part stays unset.
    bool PartObject(const UiElementData& e, const std::string& key, const json& v) {
        if (v.is_object()) return true;
        Problem(e, key, "must be an object of settings");
        return false;
    }
    // Takes the bare key and adds the part's name itself, so "colour" in an image is reported as
    // "image.colour".
    void Unknown(const UiElementData& e, const std::string& part, const std::string& key, const char* known) {
        Problem(e, part + "." + key, std::string("is not a setting of ") + part + " (" + known + ")");
    }

    // Sets both anchors together, which is why it searches the table itself: Choice can write only
    // one value.
    void Anchor(UiElementData& e, const json& v) {
        if (v.is_string()) {
            for (const AnchorPreset& p : kAnchors) {
                if (v.get<std::string>() == p.name) {
                    e.anchorMin = p.min;
                    e.anchorMax = p.max;
                    return;
                }
            }
        }
        Problem(e, "anchor", "must be one of " + Choices(kAnchors));
    }

    // Settings gather in a local part that is stored at the end even if some were refused; Parse
    // drops the whole layout in that case. An empty object is enough to give the element an image
    // with default settings.
    void ReadImage(UiElementData& e, const json& v) {
        if (!PartObject(e, "image", v)) return;
        UiElementData::ImagePart p;
        for (const auto& [key, value] : v.items()) {
            if (IsNote(key)) continue;
            const std::string k = "image." + key;
            if (key == "color") {
                ColorOf(e, k, value, p.color);
            } else if (key == "sprite") {
                // A negative index means that there is no sprite of that name.
                if (value.is_string() && UiSprites::IndexOf(value.get<std::string>()) >= 0) {
                    p.sprite = value.get<std::string>();
                } else {
                    std::string names;
                    // The sprite names are plain strings without a `name` member, so Choices
                    // cannot list them.
                    for (std::string_view n : UiSprites::kNames) names += (names.empty() ? "'" : ", '") + std::string(n) + "'";
                    Problem(e, k, "must name a UI sprite: " + names);
                }
            } else if (key == "fill") {
                Choice(e, k, value, kFills, p.fill);
            } else if (key == "fillAmount") {
                Number(e, k, value, p.fillAmount, 0.0f, 1.0f);
            } else if (key == "radius") {
                Number(e, k, value, p.radius, 0.0f, 1e6f);
            } else if (key == "raycastTarget") {
                Bool(e, k, value, p.raycastTarget);
            } else if (key == "preserveAspect") {
                Bool(e, k, value, p.preserveAspect);
            } else if (key == "shine") {
                // Zero cannot be written here; leaving the key out keeps the part's default.
                // BuildElement adds the effect only for a value above 0.
                Number(e, k, value, p.shine, 0.1f, 60.0f);
            } else {
                Unknown(e, "image", key, "color, sprite, fill, fillAmount, radius, raycastTarget, preserveAspect, shine");
            }
        }
        e.image = p;
    }

    void ReadText(UiElementData& e, const json& v) {
        if (!PartObject(e, "text", v)) return;
        UiElementData::TextPart p;
        for (const auto& [key, value] : v.items()) {
            if (IsNote(key)) continue;
            const std::string k = "text." + key;
            if (key == "text") {
                if (value.is_string()) {
                    p.text = value.get<std::string>();
                    // Sprite tags are checked while reading, so a wrong index is reported with the
                    // file and element instead of surfacing when the text is drawn.
                    CheckSprites(e, p.text);
                } else {
                    Problem(e, k, "must be a string");
                }
            } else if (key == "size") {
                Number(e, k, value, p.size, 1.0f, 1000.0f);
            } else if (key == "color") {
                ColorOf(e, k, value, p.color);
            } else if (key == "align") {
                Choice(e, k, value, kAligns, p.align);
            } else if (key == "shadow") {
                ColorOf(e, k, value, p.shadow);
            } else if (key == "outline") {
                ColorOf(e, k, value, p.outline);
            } else if (key == "outlineWidth") {
                Number(e, k, value, p.outlineWidth, 0.0f, 100.0f);
            } else if (key == "bold") {
                Bool(e, k, value, p.bold);
            } else if (key == "raycastTarget") {
                Bool(e, k, value, p.raycastTarget);
            } else {
                Unknown(e, "text", key, "text, size, color, align, shadow, outline, outlineWidth, bold, raycastTarget");
            }
        }
        e.text = p;
    }

    // Lets RichText find the tags, so the check follows the same parser and not a second reading
    // of the markup. Valid indices run from 0 to kCount - 1, and each run outside them gets its
    // own problem.
    void CheckSprites(const UiElementData& e, const std::string& text) {
        RichText::Parse(text, 36.0f, _runs);
        for (const TextRun& r : _runs) {
            if (r.kind == TextRun::Kind::Sprite && r.sprite >= UiSprites::kCount) {
                Problem(e, "text.text", "shows <sprite=" + std::to_string(r.sprite) + ">, but the UI sprites are 0 to " +
                                            std::to_string(UiSprites::kCount - 1));
            }
        }
    }

    // The presence of the part is what makes the element a button, so an empty object will do.
    void ReadButton(UiElementData& e, const json& v) {
        if (!PartObject(e, "button", v)) return;
        UiElementData::ButtonPart p;
        for (const auto& [key, value] : v.items()) {
            if (IsNote(key)) continue;
            if (key == "interactable") {
                Bool(e, "button." + key, value, p.interactable);
            } else {
                Unknown(e, "button", key, "interactable");
            }
        }
        e.button = p;
    }

    void ReadSlider(UiElementData& e, const json& v) {
        if (!PartObject(e, "slider", v)) return;
        UiElementData::SliderPart p;
        for (const auto& [key, value] : v.items()) {
            if (IsNote(key)) continue;
            const std::string k = "slider." + key;
            if (key == "min") {
                Number(e, k, value, p.min);
            } else if (key == "max") {
                Number(e, k, value, p.max);
            } else if (key == "value") {
                Number(e, k, value, p.value);
            } else if (key == "whole") {
                Bool(e, k, value, p.whole);
            } else if (key == "fill") {
                if (value.is_string()) {
                    // Only the name is kept here. ReadElement checks that it lies inside the
                    // slider, and Build looks up the object.
                    p.fill = value.get<std::string>();
                } else {
                    Problem(e, k, "must name an element inside the slider");
                }
            } else {
                Unknown(e, "slider", key, "min, max, value, whole, fill");
            }
        }
        e.slider = p;
    }

    // Like the other parts, a group becomes a component only if the key is present; its alpha must
    // lie between 0 and 1.
    void ReadGroup(UiElementData& e, const json& v) {
        if (!PartObject(e, "group", v)) return;
        UiElementData::GroupPart p;
        for (const auto& [key, value] : v.items()) {
            if (IsNote(key)) continue;
            const std::string k = "group." + key;
            if (key == "alpha") {
                Number(e, k, value, p.alpha, 0.0f, 1.0f);
            } else if (key == "interactable") {
                Bool(e, k, value, p.interactable);
            } else if (key == "blocksRaycasts") {
                Bool(e, k, value, p.blocksRaycasts);
            } else {
                Unknown(e, "group", key, "alpha, interactable, blocksRaycasts");
            }
        }
        e.group = p;
    }

    // Default stream formatting keeps limits short in messages: 0.1f shows as 0.1 and a million as
    // 1e+06.
    static std::string Shown(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    const std::string& _file;
    ContentProblems& _problems;
    // Members are initialised in the order they are declared, so this must stay below _problems,
    // which it reads.
    size_t _start = _problems.size();
    std::map<std::string, std::string> _paths;  // name → path of the element that took it
    // Scratch space for CheckSprites, kept as a member so its memory can be reused from one text
    // to the next.
    std::vector<TextRun> _runs;
};

using Named = std::vector<std::pair<std::string, GameObject*>>;

// Creates the object for `e`, then those of its children beneath it. Every object goes into
// `named`, parents before children, and every slider into `sliders` for Build to finish.
GameObject* BuildElement(const UiElementData& e, Transform* parent, bool isRoot, Named& named,
                         std::vector<std::pair<const UiElementData*, Slider*>>& sliders) {
    GameObject* go = GameObject::Create(e.name, parent);
    go->SetActive(e.active);
    go->transform().SetLocalScale({e.scale.x, e.scale.y, 1.0f});
    // The root gets a Canvas from Build instead, so the anchors, pivot, position and size read for
    // it are not applied here.
    if (!isRoot) {
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = e.anchorMin;
        rt->anchorMax = e.anchorMax;
        rt->pivot = e.pivot;
        rt->anchoredPosition = e.pos;
        rt->sizeDelta = e.size;
    }
    if (e.group) {
        auto* g = go->AddComponent<CanvasGroup>();
        g->alpha = e.group->alpha;
        g->interactable = e.group->interactable;
        g->blocksRaycasts = e.group->blocksRaycasts;
    }
    if (e.image) {
        auto* img = go->AddComponent<Image>();
        img->color = e.image->color;
        img->sprite = e.image->sprite;
        img->fillMethod = e.image->fill;
        img->fillAmount = e.image->fillAmount;
        img->cornerRadius = e.image->radius;
        img->raycastTarget = e.image->raycastTarget;
        img->preserveAspect = e.image->preserveAspect;
        if (e.image->shine > 0.0f) {
            auto* shine = go->AddComponent<ShineUI>();
            // ShineUI works through the effect component, so both go on the same object and are
            // linked here.
            shine->_shineEffect = go->AddComponent<UIShineEffect>();
            shine->animationSpeed = e.image->shine;
        }
    }
    if (e.text) {
        auto* label = go->AddComponent<TextLabel>();
        label->text = e.text->text;
        label->fontSize = e.text->size;
        label->color = e.text->color;
        label->alignment = e.text->align;
        label->shadowColor = e.text->shadow;
        label->outlineColor = e.text->outline;
        label->outlineWidth = e.text->outlineWidth;
        label->bold = e.text->bold;
        label->raycastTarget = e.text->raycastTarget;
    }
    if (e.button) go->AddComponent<Button>()->interactable = e.button->interactable;
    if (e.slider) {
        auto* s = go->AddComponent<Slider>();
        s->minValue = e.slider->min;
        s->maxValue = e.slider->max;
        s->wholeNumbers = e.slider->whole;
        // The start value and the fill are left to Build, because the fill is a descendant that
        // does not exist yet. The stored pointer refers into the layout's own tree, which does not
        // change during Build.
        sliders.emplace_back(&e, s);
    }
    named.emplace_back(e.name, go);
    for (const UiElementData& c : e.children) BuildElement(c, &go->transform(), false, named, sliders);
    return go;
}
}  // namespace

// Searches the names recorded at build time, not the scene, so inactive elements are found too.
// Returns null for an unknown name.
GameObject* UiScreen::Find(std::string_view name) const {
    for (const auto& [n, go] : _named) {
        if (n == name) return go;
    }
    return nullptr;
}

// Records a missing element and still returns null, so callers must test the result. They can ask
// for several elements in a row and report all that are missing together.
GameObject* UiScreen::RequireObject(std::string_view name) {
    GameObject* go = Find(name);
    if (go == nullptr) Note(name, "is missing");
    return go;
}

// The name goes into the field slot and the message: "score" with "is missing" reads "element
// 'score' is missing".
void UiScreen::Note(std::string_view name, std::string_view what) {
    problems.push_back({file, "", std::string(name), "element '" + std::string(name) + "' " + std::string(what)});
}

std::optional<UiLayout> UiLayout::Parse(const std::string& text, const std::string& file, ContentProblems& problems) {
    // Made before anything is read, so its count starts from the problems already in the list.
    Reader reader(file, problems);
    json j;
    if (!ContentFile::Parse(text, file, j, problems)) return std::nullopt;
    if (!j.is_object()) {
        reader.FileProblem("the file must hold one object: the screen's root element");
        return std::nullopt;
    }
    UiLayout layout;
    layout._file = file;
    auto root = std::make_shared<UiElementData>();
    // The empty parent path is what marks the root, the one element that may hold "canvas".
    reader.ReadElement(j, "", *root);
    if (j.contains("canvas")) reader.ReadCanvas(j["canvas"], layout._canvas);
    // Tested only after elements and canvas are both read, so the list covers the whole file and
    // not just its first mistake.
    if (reader.problemCount() > 0) return std::nullopt;
    layout._root = std::move(root);
    return layout;
}

// A ConfigError thrown on the way becomes an entry in the list, so the caller handles it like any
// other problem; other exceptions pass through.
std::optional<UiLayout> UiLayout::LoadFile(const fs::path& path, ContentProblems& problems) {
    try {
        return Parse(ContentFile::ReadText(path), ContentFile::Label(path), problems);
    } catch (const ConfigError& e) {
        problems.push_back(e.problem());
        return std::nullopt;
    }
}

// Loads the .json files directly inside the folder, keyed by file name without extension:
// "pause.json" becomes "pause". A file with problems is left out and the rest still load, so the
// map can be partial and callers should look at `problems`.
std::map<std::string, UiLayout> UiLayout::LoadFolder(const fs::path& folder, ContentProblems& problems) {
    std::map<std::string, UiLayout> out;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // A folder that cannot be opened yields no entries and sets ec, so the loop above is skipped
    // and the failure is reported here.
    if (ec) {
        problems.push_back({ContentFile::Label(folder), "", "", "the UI layouts cannot be listed (" + ec.message() + ")"});
        return out;
    }
    // Directory order is unspecified; sorting keeps the order of the reported problems the same
    // from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        if (auto layout = LoadFile(f, problems)) out.emplace(f.stem().string(), std::move(*layout));
    }
    return out;
}

// Makes a new set of objects on each call and leaves the layout unchanged. A layout without a root
// gives a screen with only its file name set.
UiScreen UiLayout::Build(Transform* parent) const {
    UiScreen screen;
    screen.file = _file;
    if (!_root) return screen;
    std::vector<std::pair<const UiElementData*, Slider*>> sliders;
    screen.root = BuildElement(*_root, parent, true, screen._named, sliders);
    screen.canvas = screen.root->AddComponent<Canvas>();
    screen.canvas->sortingOrder = _canvas.sortingOrder;
    screen.canvas->referenceResolution = _canvas.referenceResolution;
    screen.canvas->matchWidthOrHeight = _canvas.matchWidthOrHeight;
    // Fills are found once the whole tree stands, then the value is applied through them.
    for (const auto& [data, slider] : sliders) {
        if (!data->slider->fill.empty()) {
            // The fill was checked to lie inside the slider, so it is never the root and has the
            // RectTransform that BuildElement adds. Unique names make sure that Find returns the
            // right object.
            if (GameObject* fill = screen.Find(data->slider->fill)) slider->fillRect = fill->GetComponent<RectTransform>();
        }
        // Comes after the limits and whole-number setting from BuildElement and after the fill is
        // linked.
        slider->SetValue(data->slider->value);
    }
    return screen;
}

// Answers from the data alone, without building anything; false for a layout without a root.
bool UiLayout::Has(std::string_view name) const {
    // A lambda has no name for itself inside its own body, so it is passed in as `self` to
    // recurse.
    auto find = [&](const auto& self, const UiElementData& e) -> bool {
        if (e.name == name) return true;
        return std::any_of(e.children.begin(), e.children.end(), [&](const UiElementData& c) { return self(self, c); });
    };
    return _root && find(find, *_root);
}

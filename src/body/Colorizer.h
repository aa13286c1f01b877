#pragma once
#include "platform/math/Color.h"
#include "platform/math/Gradient.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include <array>
#include <vector>

class StringPart;

// Owns a runner's body colours: a short list of colours, bottom of the body first, spread as a gradient
// from the bottom (time 0) to the top (time 1). Each of the body's eleven string parts is painted with
// its own stretch of that gradient. Yarn pickups push their colour in from the bottom and skins replace
// the whole list. The race opponent's colourizer picks one colour for the whole body and ignores
// pickups.
class Colorizer final : public Behaviour {
public:
    // The body's eleven parts, indexed as kPartStretches (0 and 1 the legs … 10 the head).
    std::vector<Ref<StringPart>> _stringParts;
    Gradient characterColor;  // rebuilt from characterColors by UpdateGradient
    // Bottom first. The scene fills at least octavesCount entries (and 8 for SetGradient and skins);
    // only the first octavesCount count, so older colours move up the body and out of the gradient.
    std::vector<Color> characterColors = WithRoomForARun();
    int octavesCount = 8;  // entries that become gradient keys: 2 to Gradient::kMaxKeys
    // The race HUD's icons of the opponent and the player, shown when the opponent picks its colour.
    Ref<GameObject> myIcon;
    Ref<GameObject> playerIcon;
    Color myIconColor = Color::white();  // the opponent icon's tint: its body colour × 1.25
    std::vector<Color> aiColors;         // colours the opponent picks from
    bool isAI = false;                   // this colourizer belongs to the race opponent

    // Where along the gradient each part's spline path starts and ends. Where `from` is above `to` the
    // part's path runs down the body.
    struct Stretch {
        float from, to;
    };
    static constexpr std::array<Stretch, 11> kPartStretches{{
        {0.0f, 0.1f}, {0.0f, 0.1f}, {0.1f, 0.2f}, {0.1f, 0.2f}, {0.3f, 0.2f}, {0.75f, 0.3f},
        {0.65f, 0.55f}, {0.65f, 0.55f}, {0.75f, 0.65f}, {0.75f, 0.65f}, {1.0f, 0.75f},
    }};

    // Copies the first 8 colours into entries 0–7 (a skin's colours), then repaints without rebuilding.
    void SetGradient(const std::vector<Color>& colors);
    // The player's yarn pickup at full health: the colour goes in at the bottom and the others move up.
    void InsertColor(const Color& color);
    // The player's yarn pickup while hurt: entries 0 to k take the colour, k being
    // (1 − at) × (octavesCount − 1) to the nearest integer, halves to even. So at = 1 changes the
    // bottom entry only and at = 0 the whole body.
    void ReplaceColor(const Color& color, float at);
    // Rebuilds the gradient from the first octavesCount colours and repaints every part's points. The
    // new colours show at each part's next mesh rebuild, or at the end of this frame with forceRebuild.
    void UpdateGradient(bool forceRebuild);

protected:
    // The opponent picks its colour here; everyone then paints the body.
    void Start() override;

private:
    // The list grows by one with every yarn taken at full health: room for the longest run's pickups
    // (the longest level lays about 120), so a run never grows it.
    static std::vector<Color> WithRoomForARun() {
        std::vector<Color> colors;
        colors.reserve(256);
        return colors;
    }
    void PickOpponentColor();
    void Repaint();
};

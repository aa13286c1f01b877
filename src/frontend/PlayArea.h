#pragma once

// The part of the window the game is drawn in: the largest rectangle of the game's portrait shape
// (9:16, as on a phone) that fits the window, centred, with bars on the sides or above and below.
// Pixels, origin bottom-left as GL counts them. The game's screen is this rectangle: the UI is laid out
// in it and the pointer is measured from its corner.
struct PlayArea {
    static constexpr int kAspectWidth = 9;
    static constexpr int kAspectHeight = 16;

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // The area in a drawable of `drawableWidth` × `drawableHeight` pixels. A window within a pixel of the
    // shape is used whole, so a 540 × 960 or 1080 × 1921 window has no bars.
    static PlayArea Fit(int drawableWidth, int drawableHeight);

    bool Contains(float px, float py) const {
        return px >= static_cast<float>(x) && py >= static_cast<float>(y) && px < static_cast<float>(x + width) &&
               py < static_cast<float>(y + height);
    }
    bool operator==(const PlayArea&) const = default;
};

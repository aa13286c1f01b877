#include "PlayArea.h"
#include <cstdint>

PlayArea PlayArea::Fit(int drawableWidth, int drawableHeight) {
    if (drawableWidth <= 0 || drawableHeight <= 0) return {};
    // Integer arithmetic: the width the height allows and the height the width allows.
    const int64_t w = drawableWidth, h = drawableHeight;
    const int64_t widthForHeight = h * kAspectWidth / kAspectHeight;
    const int64_t heightForWidth = w * kAspectHeight / kAspectWidth;
    PlayArea a;
    if (widthForHeight + 1 >= w && heightForWidth + 1 >= h) {
        a.width = drawableWidth;  // the window has the game's shape
        a.height = drawableHeight;
    } else if (widthForHeight < w) {
        a.width = static_cast<int>(widthForHeight);  // wider than the game: bars left and right
        a.height = drawableHeight;
    } else {
        a.width = drawableWidth;  // taller than the game: bars above and below
        a.height = static_cast<int>(heightForWidth);
    }
    a.x = (drawableWidth - a.width) / 2;
    a.y = (drawableHeight - a.height) / 2;
    return a;
}

/*
 * Lays a number out over reusable digit slots, working out each slot's digit by division.
 */
#include "NumberLabel.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"
#include <algorithm>

void NumberLabel::Show(int value) {
    value = std::max(value, 0);
    _shown = value;
    int count = 1;
    for (int v = value / 10; v > 0; v /= 10) ++count;
    count = std::min(count, static_cast<int>(digits.size()));
    // Three digits at advance 0.8 give left = −0.8, so the slots sit at −0.8, 0 and 0.8.
    const float left = -0.5f * advance * static_cast<float>(count - 1);
    for (int i = static_cast<int>(digits.size()) - 1; i >= 0; --i) {
        MeshFilter* slot = digits[static_cast<size_t>(i)];
        if (slot == nullptr) continue;
        const bool used = i < count;
        slot->gameObject().SetActive(used);
        if (!used) continue;
        const int digit = count - 1 - i;  // the slot's place from the right
        int d = value;
        // For 345, slot 0 has place 2: 345 / 100 = 3. With 1234 in three slots it gets 12 % 10 =
        // 2, showing 234.
        for (int k = 0; k < digit; ++k) d /= 10;
        slot->sharedMesh = glyphs[static_cast<size_t>(d % 10)];
        slot->transform().SetLocalPosition(Vector3(left + advance * static_cast<float>(i), 0.0f, 0.0f));
    }
}

/*
 * Copies the box's labelText to the world text once, at Start; without a box or a text to show,
 * the text's object is deactivated.
 */
#include "BonusBoxLabel.h"
#include "platform/render/WorldText.h"
#include "platform/scene/GameObject.h"
#include "track/BonusBox.h"

void BonusBoxLabel::Start() {
    WorldText* text = label.get();
    if (text == nullptr) return;
    const BonusBox* box = GetComponent<BonusBox>();
    if (box == nullptr || box->isFinalChest || box->labelText.empty()) {
        text->gameObject().SetActive(false);
        return;
    }
    text->text = box->labelText;
}

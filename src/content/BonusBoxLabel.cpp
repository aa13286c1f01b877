#include "BonusBoxLabel.h"
#include "track/BonusBox.h"
#include "ui/WorldLabels.h"

void BonusBoxLabel::Start() {
    const BonusBox* box = GetComponent<BonusBox>();
    if (WorldLabels::agent == nullptr || box == nullptr || box->isFinalChest || box->labelText.empty()) return;
    WorldLabels::agent->Follow(gameObject(), Vector3(0.0f, height, 0.0f), box->labelText);
}

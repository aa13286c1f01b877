/*
 * Opens and closes the developer panel, tolerating an unset one, and applies the ad removal to
 * both the SDK and the push item.
 */
#include "GMPanel.h"
#include "OriginAdsRect.h"
#include "platform/sdk/Services.h"

void GMPanel::Display() {
    if (panel != nullptr) panel->SetActive(true);
}

void GMPanel::Hide() {
    if (panel != nullptr) panel->SetActive(false);
}

void GMPanel::RemoveAds() {
    Services::ServiceSdk().SetMaterialPackage(true);
    if (OriginAdsRect::Instance != nullptr) OriginAdsRect::Instance->PushVisible(false);
}

/*
 * Moves the scene into and out of the customization shop and the character offer, and stores the
 * skins they hand out. OpenShop and CloseShop act on the same objects in opposite senses: the
 * runner's transform and body, the update manager, the canvas, the shop scenery and the menu
 * screen. DisplayCharacterOffer puts its choice in toBuyItem and TryToUnlock reads it back later,
 * so an offer has to be displayed before it is granted. Ownership, discovery, the worn skin and
 * the step counter are kept in PlayerPrefs rather than in this object.
 */
#include "ShopBehaivour.h"
#include "CostumizsationsShop.h"
#include "body/StringPart.h"
#include "character/StringCharacter.h"
#include "flow/GameManager.h"
#include "flow/GlobalUpdateManager.h"
#include "flow/SaveKeys.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "ui/UIManager.h"

namespace {
void SetActive(GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}
}  // namespace

CostumizsationsShop* ShopBehaivour::Shop() { return GetComponent<CostumizsationsShop>(); }

void ShopBehaivour::SetMenuShown(bool on) {
    // The menu's own captions and buttons would sit over the shop's view; its screen comes back on close.
    UIManager* ui = UIManager::agent;
    // With another screen current, nothing is touched, so opening or closing the shop from there
    // cannot bring up the menu's canvas.
    if (ui == nullptr || ui->currentScreen != ScreenType::MainMenu) return;
    const auto index = static_cast<size_t>(ScreenType::MainMenu);
    // The screen type doubles as the index into canvasScreens; a list too short for it is skipped,
    // not read past its end.
    if (index < ui->canvasScreens.size() && ui->canvasScreens[index] != nullptr) ui->canvasScreens[index]->SetActive(on);
}

void ShopBehaivour::PlaceRunnerInShop() {
    if (playerTransform == nullptr) return;
    playerTransform->SetPositionAndRotation(kShopPosition, Quaternion::Euler(kShopEuler));
}

void ShopBehaivour::OpenShop() {
    if (UIManager::agent != nullptr) UIManager::agent->SetCrossPromo(false);
    if (CostumizsationsShop* shop = Shop()) shop->SetShopProductType(0);
    if (playerTransform != nullptr) {
        // Kinematic before the move below, so that physics does not carry the runner off its spot
        // while the shop shows.
        if (auto* body = playerTransform->gameObject().GetComponent<Rigidbody>()) body->isKinematic = true;
    }
    if (myCanvas != nullptr) myCanvas->SetEnabled(true);
    if (_globalUpdateManager != nullptr) _globalUpdateManager->SetEnabled(false);
    PlaceRunnerInShop();
    SetActive(shopEnviroment, true);
    SetMenuShown(false);
}

void ShopBehaivour::CloseShop() {
    if (CostumizsationsShop* shop = Shop(); shop != nullptr && shop->IsPopupOpen()) shop->CanclePurchesing();
    if (UIManager::agent != nullptr) UIManager::agent->SetCrossPromo(true);
    if (_globalUpdateManager != nullptr) _globalUpdateManager->SetEnabled(true);
    if (playerTransform != nullptr) {
        // The pose from before opening is not stored anywhere: the runner goes back to its
        // parent's origin, unrotated.
        playerTransform->SetLocalPosition(Vector3(0.0f, 0.0f, 0.0f));
        playerTransform->SetLocalRotation(Quaternion::identity());
    }
    if (myCanvas != nullptr) myCanvas->SetEnabled(false);
    SetActive(shopEnviroment, false);
    if (playerTransform != nullptr) {
        // Physics takes over again only once the runner is back in place, not while it still
        // stands in the shop.
        if (auto* body = playerTransform->gameObject().GetComponent<Rigidbody>()) body->isKinematic = false;
    }
    SetMenuShown(true);
}

int ShopBehaivour::ChooseOffer(const std::vector<int>& toUnlockItems, bool saveOnDiscover) {
    // First, every listed skin once, in order, each marked discovered (and saved) as it is shown.
    int offer = 0;
    bool found = false;
    for (int id : toUnlockItems) {
        const std::string key = SaveKeys::SkinDiscovered(id);
        if (PlayerPrefs::GetInt(key, 0) != 0) continue;
        PlayerPrefs::SetInt(key, 1);
        if (saveOnDiscover) PlayerPrefs::Save();
        offer = id;
        found = true;
        break;
    }
    // Skin 0 also means that nothing is left, so a listed 0 is marked discovered above but the
    // choice still goes on to the second pass.
    if (found && offer != 0) return offer;

    // Then the skins still not owned, from the step counter on; the counter moves to the one after.
    // Skins passed over before the counter come round again once nothing is left after it, so a skin
    // still to be won is never left behind for the default skin.
    const int count = static_cast<int>(toUnlockItems.size());
    const int steps = PlayerPrefs::GetInt(SaveKeys::CHARATERS_OFFERS_STEPS, 0);
    // A saved counter outside the list, as after the list was shortened, starts again from the
    // first entry.
    const int start = steps >= 0 && steps < count ? steps : 0;
    for (int n = 0; n < count; ++n) {
        // With {3, 5, 7} all discovered, 5 owned and the counter at 1, the loop skips 5 at index
        // 1, returns 7 from index 2 and sets the counter back to 0.
        const int i = (start + n) % count;
        const int id = toUnlockItems[static_cast<size_t>(i)];
        if (PlayerPrefs::GetInt(SaveKeys::Skin(id), 0) != 0) continue;
        PlayerPrefs::SetInt(SaveKeys::CHARATERS_OFFERS_STEPS, i + 1 < count ? i + 1 : 0);
        return id;
    }
    return 0;
}

void ShopBehaivour::DisplayCharacterOffer() {
    if (UIManager::agent != nullptr) UIManager::agent->SetScreen(ScreenType::CharacterOffer);
    SetActive(offerEnviroment, true);
    toBuyItem = ChooseOffer(toUnlockItems, true);
    PlaceRunnerInShop();
    StringCharacter* runner = playerTransform != nullptr ? playerTransform->gameObject().GetComponent<StringCharacter>() : nullptr;
    if (runner != nullptr) runner->ReviveForOffer();
    // The skin goes on before the parts are asked to rebuild, and after the choice above has
    // filled toBuyItem.
    if (CostumizsationsShop* shop = Shop()) shop->SelectCharacterSkin(toBuyItem);
    if (runner != nullptr) {
        for (const Ref<StringPart>& part : runner->stringParts) {
            if (part) part->DelayedRebuild(2);
        }
    }
    if (_globalUpdateManager != nullptr) _globalUpdateManager->SetEnabled(false);
}

void ShopBehaivour::TryToUnlock() {
    PlayerPrefs::SetInt(SaveKeys::Skin(toBuyItem), 1);
    PlayerPrefs::SetInt(SaveKeys::SELECTED_SKIN, toBuyItem);
    // Saved before the delay starts, so quitting during that second does not lose the skin.
    PlayerPrefs::Save();
    SetActive(noThanks, false);
    // The callback captures nothing and looks the manager up when it fires, so it does not depend
    // on this object still existing.
    Tweens::DelayedCall(kRestartDelay, [] {
        if (GameManager::agent != nullptr) GameManager::agent->Restart();
    });
}

void ShopBehaivour::UnlockCharacterWithID(int id) { StartCoroutine(UnlockAfterFrames(id)); }

Routine ShopBehaivour::UnlockAfterFrames(int id) {
    co_await WaitForEndOfFrame();
    co_await WaitForEndOfFrame();
    // Nothing is written until both waits are over; ownership then comes before the shop calls, so
    // a shop that reads the key finds the skin owned.
    PlayerPrefs::SetInt(SaveKeys::Skin(id), 1);
    if (CostumizsationsShop* shop = Shop()) {
        shop->SelectCharacterSkin(id);
        // The grid is the skins' only while it shows them; another category keeps its own selection.
        if (shop->currentProductsType == static_cast<int>(LocalProductType::Skin)) shop->SelectItem(id);
        shop->UpdateShopUI();
    }
    // Written after the shop calls, so this id is the one that stays even if they stored a
    // selection of their own.
    PlayerPrefs::SetInt(SaveKeys::SELECTED_SKIN, id);
    PlayerPrefs::Save();
}

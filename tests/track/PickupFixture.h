#pragma once
#include "flow/GameManager.h"
#include "flow/SaveKeys.h"
#include "meta/CustomizationManager.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineHarness.h"
#include "ui/UIManager.h"
#include "platform/ui/TextLabel.h"

// The managers a pickup reaches, on a fresh engine and an in-memory store: the game manager with its
// customization manager, and the UI manager. The runner carries hats 0–11 (hat 0 the no-hat slot),
// all hidden, and the unlock order is 6–11.
class PickupTest : public EngineTest {
protected:
    MemoryStore store;
    GameManager* game = nullptr;
    UIManager* ui = nullptr;
    CustomizationManager* customization = nullptr;
    GameObject* runner = nullptr;
    std::vector<GameObject*> hats;

    void SetUp() override {
        EngineTest::SetUp();
        PlayerPrefs::Use(&store);
        Build([&] {
            game = GameObject::Create("GameManager")->AddComponent<GameManager>();
            ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
            ui->diamoundText = GameObject::Create("diamoundText", &ui->transform())->AddComponent<TextLabel>();
            customization = GameObject::Create("CustomizationManager")->AddComponent<CustomizationManager>();
            game->customizationManager = customization;
            runner = GameObject::Create("Runner");
            runner->transform().SetPosition({0, 1, 5});
            for (int id = 0; id < 12; ++id) {
                GameObject* hat = GameObject::Create("hat " + std::to_string(id), &runner->transform());
                hat->transform().SetLocalPosition({0, 2, 0});
                hat->SetActive(false);
                hats.push_back(hat);
                customization->hats.emplace_back(hat);
            }
            customization->hatsUnlockOrder = {6, 7, 8, 9, 10, 11};
        });
    }
    void TearDown() override {
        EngineTest::TearDown();
        PlayerPrefs::Use(nullptr);
    }

    void Own(std::initializer_list<int> hatIds) {
        for (int id : hatIds) store.SetInt(SaveKeys::Hat(id), 1);
    }
};

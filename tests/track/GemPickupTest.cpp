#include "PickupFixture.h"

// A gem picked up on the track is credited through the UI manager the moment it is counted, and it
// counts towards the end screen's gem total.
TEST_F(PickupTest, EachPickedUpGemAddsOneToTheSavedBalanceAndToTheLevelsTotal) {
    store.SetInt(SaveKeys::GEMS, 10);
    Frames(1);
    ui->CreateScreenDiamond({0, 1, 20});
    ui->CreateScreenDiamond({1, 1, 24});
    EXPECT_EQ(store.GetInt(SaveKeys::GEMS), 12);
    EXPECT_EQ(ui->diamoundText->text, "12");
    EXPECT_EQ(ui->collectedGems, 2);
    ui->DisplayScoreSequence(0, 25);
    EXPECT_EQ(ui->totalGemsAmount, 27);
}

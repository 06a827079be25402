// The player's money: the stored balance, the counter's text and roll, and the flying coins that
// credit an addition share by share, each share exactly once, also when the counter is hidden or
// destroyed while coins are on their way.
#include "game/metagame/PlayerMoneyController.hpp"
#include "game/metagame/PlayerMoneyInstruction.hpp"
#include "game/metagame/PlayerMoneyVisual.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Text.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Platform;
using Game::Metagame::PlayerMoneyController;
using Game::Metagame::PlayerMoneyVisual;
using Game::UI::UIElements::Counter::BaseTextCounter;

namespace {

struct PlayerMoneyTest : ::testing::Test {
    Testing::TestWorld world;
    PlayerMoneyController* money = nullptr;
    Text* label = nullptr;
    Transform* source = nullptr;
    int changes = 0;

    void SetUp() override {
        GameObject& coinTemplate = world.GetEngine().CreateTemplate("Coin");
        PlayerMoneyVisual& coin = coinTemplate.AddComponent<PlayerMoneyVisual>();

        GameObject& root = GameObject::Create("Money");
        money = &root.AddComponent<PlayerMoneyController>();
        GameObject& count = GameObject::Create("Count");
        count.GetTransform().SetParent(&root.GetTransform());
        label = &count.AddComponent<Text>();
        label->text = "as drawn";
        money->textMoneyCounter.moneyCountText = label;
        money->moneySpriteTemplate = &coin;
        money->stratMoneyCount = 100;
        money->OnChangePlayerMoney.Add([this] { ++changes; });

        source = &GameObject::Create("Chest").GetTransform();
        source->SetPosition({3, 2, 0});
    }

    std::vector<PlayerMoneyVisual*> Coins() const {
        std::vector<PlayerMoneyVisual*> coins;
        for (Transform* child : money->GetTransform().Children())
            if (auto* coin = child->GetGameObject().GetComponent<PlayerMoneyVisual>())
                if (!coin->Arrived()) coins.push_back(coin);
        return coins;
    }
    static int Stored() { return PrefsStore::Current().GetInt(PlayerMoneyController::MoneyKey, -999); }
};

TEST_F(PlayerMoneyTest, StartsFromTheStoredBalanceOrTheNewPlayersAmount) {
    EXPECT_EQ(label->text, "as drawn") << "the counter stays as drawn until Init";
    money->Init();
    EXPECT_EQ(money->PlayerMoneyCount(), 100);
    EXPECT_EQ(label->text, "100 ");

    PrefsStore::Current().SetInt(PlayerMoneyController::MoneyKey, 1234567);
    money->Init();
    EXPECT_EQ(money->PlayerMoneyCount(), 1234567);
    EXPECT_EQ(label->text, "1 234 567 ") << "shown at once, without a roll";
    EXPECT_FALSE(money->textMoneyCounter.IsRolling());
    EXPECT_EQ(changes, 0);
}

TEST_F(PlayerMoneyTest, AnAmountIsSplitIntoCoinsWhoseSharesAddUp) {
    struct Case {
        int amount;
        std::vector<int> shares;
    };
    const std::vector<Case> cases = {
        {250, std::vector<int>(50, 5)},
        {1000, std::vector<int>(50, 20)},
        {23, {5, 5, 5, 5, 3}},  // four coins by the rule, and one more for what is left
        {3, {3}},               // below the least share: one coin carries it all
    };
    money->Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        int before = money->PlayerMoneyCount();
        money->AddMoney(c.amount, *source, {1, 1, 0}, 0.0f);
        // Untimed: every coin is out in the frame the addition was made.
        world.Step();
        std::vector<int> shares;
        for (PlayerMoneyVisual* coin : Coins()) shares.push_back(coin->MoneyCount());
        EXPECT_EQ(shares, c.shares);
        EXPECT_EQ(money->PlayerMoneyCount(), before) << "nothing is credited before a coin arrives";
        world.RunFor(3);
        EXPECT_EQ(money->PlayerMoneyCount(), before + c.amount);
        EXPECT_EQ(Stored(), before + c.amount);
    }
}

TEST_F(PlayerMoneyTest, ZeroCompletesAtOnceAndANegativeAmountAddsNothing) {
    money->Init();
    ASSERT_FALSE(PrefsStore::Current().HasKey(PlayerMoneyController::MoneyKey));
    money->AddMoney(0, *source, {1, 1, 0}, 0.0f);
    EXPECT_EQ(Stored(), 100) << "completed, and so saved, at once";
    world.Step();
    EXPECT_TRUE(Coins().empty());

    money->AddMoney(-50, *source, {1, 1, 0}, 0.0f);
    world.RunFor(3);
    EXPECT_TRUE(Coins().empty());
    EXPECT_EQ(money->PlayerMoneyCount(), 100);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(world.HasLineContaining(LogLevel::Error, "negative amount"));
}

// Timed spawning puts the coins out one by one over the given time; each credits its share on
// arrival, so the balance climbs coin by coin and ends exactly at the sum.
TEST_F(PlayerMoneyTest, TimedCoinsCreditTheirSharesOneByOneOnArrival) {
    money->Init();
    money->AddMoney(1000, *source, {2, 2, 0}, 2.0f);
    world.RunFor(0.5);
    size_t early = Coins().size();
    EXPECT_GT(early, 5u);
    EXPECT_LT(early, 20u);
    std::vector<int> seen;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            if (seen.empty() || seen.back() != money->PlayerMoneyCount()) seen.push_back(money->PlayerMoneyCount());
            return money->PlayerMoneyCount() >= 1100 && Coins().empty();
        },
        30 * 10));
    world.RunFor(2);
    EXPECT_EQ(money->PlayerMoneyCount(), 1100);
    EXPECT_EQ(changes, 50) << "one change per coin";
    EXPECT_GT(seen.size(), 10u) << "credited as coins arrive, not all at the end";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(Stored(), 1100);
    world.RunFor(1);
    EXPECT_EQ(label->text, "1 100 ") << "the counter has rolled to the balance";
}

// Hiding the counter stops its routines; destroying it takes the coins with it. Either way the
// whole amount is credited once: coins on their way, the ones not yet spawned, nothing twice.
TEST_F(PlayerMoneyTest, EveryShareIsCreditedOnceWhenTheCounterIsHiddenOrDestroyedMidFlight) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        PrefsStore::Current().SetInt(PlayerMoneyController::MoneyKey, 100);
        money->Init();
        changes = 0;
        money->AddMoney(1000, *source, {2, 2, 0}, 2.0f);
        world.RunFor(1.9);  // some coins have arrived, some fly, the rest are not out yet
        int partly = money->PlayerMoneyCount();
        EXPECT_GT(partly, 100);
        EXPECT_LT(partly, 1100);
        ASSERT_FALSE(Coins().empty());
        if (destroy) {
            Platform::Destroy(money->GetGameObject());
            world.Step();
            EXPECT_EQ(Stored(), 1100);
            world.RunFor(3);
            EXPECT_EQ(Stored(), 1100);
            break;
        }
        money->GetGameObject().SetActive(false);
        world.RunFor(3);
        EXPECT_EQ(money->PlayerMoneyCount(), 1100);
        EXPECT_EQ(Stored(), 1100);
        money->GetGameObject().SetActive(true);
        world.RunFor(3);
        EXPECT_EQ(money->PlayerMoneyCount(), 1100) << "nothing arrives twice";
        // An addition while hidden cannot fly: it arrives at once.
        money->GetGameObject().SetActive(false);
        money->AddMoney(40, *source, {2, 2, 0}, 1.0f);
        EXPECT_EQ(money->PlayerMoneyCount(), 1140);
        EXPECT_EQ(Stored(), 1140);
        money->GetGameObject().SetActive(true);
    }
}

TEST_F(PlayerMoneyTest, RemovingBelowZeroShowsTheDebtAndIsSaved) {
    money->Init();
    money->RemoveMoney(1350);
    EXPECT_EQ(money->PlayerMoneyCount(), -1250);
    EXPECT_EQ(Stored(), -1250);
    EXPECT_EQ(changes, 1);
    world.RunFor(1);
    EXPECT_EQ(label->text, "-1 250 ");
    money->RemoveMoney(0);
    EXPECT_EQ(changes, 1) << "a change of nothing raises nothing";
}

TEST(BaseTextCounter, FormatsTheSignAndGroupsTheDigits) {
    struct Case {
        int value;
        const char* text;
    };
    for (const Case& c : {Case{0, "0 "}, Case{999, "999 "}, Case{1000, "1 000 "}, Case{-7, "-7 "},
                          Case{-1234567, "-1 234 567 "}, Case{2147483647, "2 147 483 647 "}})
        EXPECT_EQ(BaseTextCounter::TextFormat(c.value), c.text) << c.value;
}

// A roll that starts while another runs carries on from the value shown, not from the old target.
TEST_F(PlayerMoneyTest, ARollStartedDuringAnotherContinuesFromTheValueShown) {
    money->changeTextTime = 1.0f;
    money->Init();  // shows 100
    auto& counter = money->textMoneyCounter;
    counter.ChangeTextValue(1100);
    world.RunFor(0.5);
    int shown = counter.LastMoneyValue();
    EXPECT_GT(shown, 100);
    EXPECT_LT(shown, 1100);
    counter.ChangeTextValue(0);
    world.Step();
    EXPECT_LE(counter.LastMoneyValue(), shown) << "went on from " << shown << ", not from 1100";
    EXPECT_GT(counter.LastMoneyValue(), 0);
    world.RunFor(1.1);
    EXPECT_EQ(label->text, "0 ");

    // A forced value is shown at once but leaves the roll's starting point alone.
    counter.ForceChangeTextValue(500);
    EXPECT_EQ(label->text, "500 ");
    EXPECT_EQ(counter.LastMoneyValue(), 0);
    money->UpdateText(10);
    world.RunFor(1.1);
    EXPECT_EQ(label->text, "10 ");
    EXPECT_EQ(money->PlayerMoneyCount(), 100) << "UpdateText leaves the balance alone";
}

}  // namespace

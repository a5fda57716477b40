/*
 * Drives EconomyManager against the world's key-value store and checks that balance changes are
 * written at once, that a manager loads its balances a single time, and that changes out of range
 * are held back. The tests seed the store first and then obtain a manager through Instance(), a
 * registered scene or createObjectWith, since the balances are read when the manager loads. The
 * static instance outlives a test's world, so it is reset in SetUp and again in the loops that
 * reuse one world.
 */
#include "economy/economy_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "economy/register_types.h"
#include "platform/core/world.h"
#include "platform/store/prefs.h"

using economy::EconomyManager;
using platform::World;

namespace {

// A fresh world and an empty in-memory store for each test.
class Economy : public ::testing::Test {
protected:
    void SetUp() override {
        economy::registerEconomyTypes();
        EconomyManager::instance.reset();
    }

    // Looked up anew on each call, because some tests replace the store with setPrefs and a kept
    // reference would still name the old one.
    platform::Prefs& store() { return platform::prefs(world); }

    // Registers a scene holding `count` managers on objects "m0", "m1", ...
    void sceneWithManagers(const std::string& name, int count) {
        // The count is captured by value because the lambda runs later, at loadSceneNow, when this
        // function has already returned.
        world.registerScene(name, [count](World& w, std::string&) {
            for (int i = 0; i < count; ++i) {
                w.createObjectWith<EconomyManager>("m" + std::to_string(i));
            }
            return true;
        });
    }

    World world;
};

TEST_F(Economy, FreshInstallCreatesALoadedManagerWithEmptyBalances) {
    EconomyManager* m = EconomyManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->object().name(), "economyManager");
    EXPECT_TRUE(m->loaded());
    EXPECT_EQ(m->Earning, 0);
    EXPECT_EQ(m->Gold, 0);
    EXPECT_EQ(m->Points, 0);
    EXPECT_EQ(m->Star, 0);
    // A repeated call has to give the same manager, and the count of one below shows that it left
    // no duplicate in the world.
    EXPECT_EQ(EconomyManager::Instance(), m);
    EXPECT_EQ(world.findAll<EconomyManager>().size(), 1u);
}

TEST_F(Economy, ChangesWriteThroughAndTheNextSceneLoadsThem) {
    store().setInt("Cash", 500);
    sceneWithManagers("Selection", 1);
    ASSERT_TRUE(world.loadSceneNow("Selection"));
    EconomyManager::Instance()->AddEarning(120);
    EXPECT_EQ(EconomyManager::Instance()->Earning, 620);
    // The fallback of -1 cannot pass for the expected balance, so a key that was never written
    // fails here.
    EXPECT_EQ(store().getInt("Cash", -1), 620);

    ASSERT_TRUE(world.loadSceneNow("Selection"));
    world.step(1.0f / 60);
    EconomyManager* next = EconomyManager::Instance();
    EXPECT_EQ(next->Earning, 620);
    // The name m0 shows that this is the manager placed by the scene; one made by Instance() is
    // named economyManager.
    EXPECT_EQ(next->object().name(), "m0");
}

// Ties a store key to the matching field and its add and subtract methods through member pointers,
// so that one test body can run over the four balances.
struct Currency {
    const char* key;
    int32_t EconomyManager::*field;
    void (EconomyManager::*add)(int32_t);
    void (EconomyManager::*subtract)(int32_t);
};

const Currency kCurrencies[] = {
    {"Cash", &EconomyManager::Earning, &EconomyManager::AddEarning, &EconomyManager::SubtractEarning},
    {"Gold", &EconomyManager::Gold, &EconomyManager::AddGold, &EconomyManager::SubtractGold},
    {"Points", &EconomyManager::Points, &EconomyManager::AddPoints, &EconomyManager::SubtractPoints},
    {"Star", &EconomyManager::Star, &EconomyManager::AddStar, &EconomyManager::SubtractStar},
};

TEST_F(Economy, SubtractingBelowZeroChangesAndWritesNothing) {
    for (const Currency& c : kCurrencies) {
        SCOPED_TRACE(c.key);
        platform::setPrefs(world, nullptr);
        EconomyManager::instance.reset();
        store().setInt(c.key, 299);
        // Managers from earlier rounds stay in this world, so the object name carries the key to
        // tell them apart.
        EconomyManager* m = world.createObjectWith<EconomyManager>(std::string("m") + c.key);
        // The manager loads in this step, which is why the store had to be seeded before it.
        world.step(1.0f / 60);
        ASSERT_EQ(m->*c.field, 299);
        // Another value in the store shows whether the refusal wrote anything.
        store().setInt(c.key, 1000);
        (m->*c.subtract)(300);
        // 299 - 300 would be -1, so the whole call is refused: the field keeps 299 and the 1000
        // planted in the store is not overwritten.
        EXPECT_EQ(m->*c.field, 299);
        EXPECT_EQ(store().getInt(c.key, -1), 1000);

        (m->*c.subtract)(299);
        // Reaching exactly zero is allowed. The write replaces the planted 1000 with 299 - 299 =
        // 0, so the new balance is worked out from the field and not from the store.
        EXPECT_EQ(m->*c.field, 0);
        EXPECT_EQ(store().getInt(c.key, -1), 0);
    }
}

TEST_F(Economy, AddsSaturateAtThe32BitLimits) {
    struct Case {
        int32_t start;
        int32_t value;
        int32_t expected;
    };
    // INT_MAX - 10 + 100 does not fit in 32 bits and is held at INT_MAX; -10 + INT_MIN is held at
    // INT_MIN in the same way. The last sum fits and passes unchanged.
    const Case cases[] = {
        {INT_MAX - 10, 100, INT_MAX},
        {5, INT_MAX, INT_MAX},
        {-10, INT_MIN, INT_MIN},
        {500, -700, -200},  // an add with a negative value is the only way below zero
    };
    for (const Currency& c : kCurrencies) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(c.key) + " " + std::to_string(k.start) + " + " +
                         std::to_string(k.value));
            platform::setPrefs(world, nullptr);
            EconomyManager::instance.reset();
            store().setInt(c.key, k.start);
            // Instance() returns a manager that is already loaded, so no frame has to run before
            // the add.
            EconomyManager* m = EconomyManager::Instance();
            (m->*c.add)(k.value);
            EXPECT_EQ(m->*c.field, k.expected);
            EXPECT_EQ(store().getInt(c.key, 0), k.expected);
            // Without this the next round's Instance() could pick up a manager that has already
            // loaded an older start value.
            world.destroy(&m->object());
        }
    }
}

// Taking away a negative amount would give cash (INT32_MIN all of it): refused, whatever the amount.
TEST_F(Economy, SubtractingANegativeAmountIsRefused) {
    store().setInt("Cash", 5);
    EconomyManager* m = EconomyManager::Instance();
    // Negating INT_MIN overflows, so it is tried beside the plain case of -1, where 5 - (-1) would
    // raise the balance to 6.
    for (int32_t amount : {INT_MIN, -1}) {
        SCOPED_TRACE(amount);
        m->SubtractEarning(amount);
        m->SubtractGold(amount);
        m->SubtractTempEarning(amount);
        EXPECT_EQ(m->Earning, 5);
        EXPECT_EQ(store().getInt("Cash", 0), 5);
        EXPECT_EQ(m->Gold, 0);
        EXPECT_EQ(m->TempEarning, 0);
    }
    // Zero and the full balance are the allowed edges: 5 - 0 leaves 5, and 5 - 5 leaves 0.
    m->SubtractEarning(0);
    EXPECT_EQ(m->Earning, 5);
    m->SubtractEarning(5);
    EXPECT_EQ(store().getInt("Cash", 0), 0);
}

TEST_F(Economy, ASceneManagerServesInstanceLoadedBeforeItsStartAndLoadsOnce) {
    store().setInt("Cash", 50);
    sceneWithManagers("Game Play", 1);
    ASSERT_TRUE(world.loadSceneNow("Game Play"));
    // Asked for before the scene's first frame: the placed manager, loaded already.
    EconomyManager* m = EconomyManager::Instance();
    EXPECT_EQ(m->object().name(), "m0");
    EXPECT_EQ(m->Earning, 50);
    m->AddTempEarning(2);

    store().setInt("Cash", 999);
    world.step(1.0f / 60);  // its start must not load again
    EXPECT_EQ(m->Earning, 50);
    EXPECT_EQ(m->TempEarning, 2);
}

TEST_F(Economy, AManagerMadeByInstanceDoesNotLoadAgainAtItsStart) {
    store().setInt("Gold", 7);
    EconomyManager* m = EconomyManager::Instance();
    // Changed after the load, so that a second load at the manager's start would turn Gold from 7
    // into 70.
    store().setInt("Gold", 70);
    world.step(1.0f / 60);
    world.step(1.0f / 60);
    EXPECT_EQ(m->Gold, 7);
}

TEST_F(Economy, AChangeBeforeTheStartStartsFromTheStoredBalance) {
    store().setInt("Cash", 300);
    sceneWithManagers("Selection", 1);
    ASSERT_TRUE(world.loadSceneNow("Selection"));
    // Fetching the component from its object bypasses Instance(), so the subtraction itself has to
    // load first: 300 - 100 = 200. Starting from an unloaded 0, it would be refused as going below
    // zero.
    auto* m = world.find("m0")->getComponent<EconomyManager>();
    m->SubtractEarning(100);
    EXPECT_EQ(m->Earning, 200);
    EXPECT_EQ(store().getInt("Cash", 0), 200);
}

TEST_F(Economy, TheManagerThatLoadedLastIsTheInstance) {
    auto* first = world.createObjectWith<EconomyManager>("first");
    world.step(1.0f / 60);
    EXPECT_EQ(EconomyManager::Instance(), first);
    auto* second = world.createObjectWith<EconomyManager>("second");
    // The second manager loads in this step and takes over as the instance while the first is
    // still alive.
    world.step(1.0f / 60);
    EXPECT_EQ(EconomyManager::Instance(), second);
    second->AddEarning(5);
    EXPECT_EQ(first->Earning, 0);
}

TEST_F(Economy, TempCountersNeverReachTheStoreAndStartAtZeroInEachScene) {
    sceneWithManagers("Game Play", 1);
    ASSERT_TRUE(world.loadSceneNow("Game Play"));
    world.step(1.0f / 60);
    EconomyManager* m = EconomyManager::Instance();
    for (int coin = 0; coin < 3; ++coin) {
        m->AddTempEarning(1);
    }
    EXPECT_EQ(m->TempEarning, 3);
    // 4 is more than the 3 collected, so the call is refused as a whole; the counter is not cut
    // down to zero.
    m->SubtractTempEarning(4);
    EXPECT_EQ(m->TempEarning, 3);
    m->SubtractTempPoints(1);
    EXPECT_EQ(m->TempPoints, 0);
    // An empty list means that the counters did not even create a key.
    EXPECT_TRUE(store().list().empty());

    ASSERT_TRUE(world.loadSceneNow("Game Play"));  // a restart reloads the scene
    world.step(1.0f / 60);
    EXPECT_EQ(EconomyManager::Instance()->TempEarning, 0);
}

TEST_F(Economy, OperationsAreBoundByName) {
    EconomyManager* m = EconomyManager::Instance();
    ASSERT_NE(m->type(), nullptr);
    // The method is found by its string at run time, so renaming it or leaving it out of the
    // registration breaks this call and not the build.
    EXPECT_TRUE(platform::callMethod(*m, "AddEarning", int32_t{40}));
    EXPECT_EQ(store().getInt("Cash", 0), 40);
}

}  // namespace

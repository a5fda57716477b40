/*
 * Keeps the player's balances in memory and in the preference store in step. The first use of a
 * manager reads the stored balances, and the methods that change a value make sure of that first,
 * so a change never starts from the defaults. Plain additions and subtractions update the field
 * and then write it; the spend and refund pair writes the store first and touches the field only
 * when that succeeded. The level counters follow the same arithmetic but stay in memory.
 */
#include "economy/economy_manager.h"

#include "platform/core/math.h"
#include "platform/store/prefs.h"
#include "progress/keys.h"

namespace economy {

using platform::math::saturatingAdd;
using platform::math::saturatingSub;

platform::Ref<EconomyManager> EconomyManager::instance;

EconomyManager* EconomyManager::Instance() {
    if (!instance) {
        platform::World& world = platform::World::current();
        // A manager already in the scene is preferred; a new object is made only when there is
        // none.
        EconomyManager* found = world.findFirst<EconomyManager>();
        instance = found ? found : world.createObjectWith<EconomyManager>("economyManager");
    }
    // A scene's manager that has not reached its start yet loads now, before it serves anyone.
    EconomyManager* manager = instance.get();
    manager->ensureLoaded();
    return manager;
}

void EconomyManager::onStart() {
    ensureLoaded();
}

void EconomyManager::ensureLoaded() {
    if (loaded_) {
        return;
    }
    // From here on later calls return at once, so the reads below run a single time per manager
    // and overwrite any balances the scene file gave.
    loaded_ = true;
    instance = this;
    platform::Prefs& store = platform::prefs(world());
    Earning = store.getInt(progress::kCash, 0);
    Gold = store.getInt(progress::kGold, 0);
    Points = store.getInt(progress::kPoints, 0);
    Star = store.getInt(progress::kStar, 0);
    TempEarning = 0;
    TempPoints = 0;
}

// `field` and `key` have to name the same currency. The sum stops at the limit instead of
// wrapping: 2147483600 plus 100 gives 2147483647.
void EconomyManager::add(int32_t& field, const char* key, int32_t value) {
    ensureLoaded();
    field = saturatingAdd(field, value);
    platform::prefs(world()).setInt(key, field);
}

void EconomyManager::subtract(int32_t& field, const char* key, int32_t value) {
    ensureLoaded();
    // Taking away a negative amount would add it (and INT32_MIN would saturate to the maximum).
    if (value < 0) {
        return;
    }
    // Taking 80 from 80 stores 0; taking 80 from 50 gives -30 and is dropped without a sign to the
    // caller, who has to compare the balance if the outcome matters.
    int32_t next = saturatingSub(field, value);
    if (next >= 0) {
        field = next;
        platform::prefs(world()).setInt(key, field);
    }
}

// Puts the new cash and the caller's entry into one setAll, so neither is stored without the
// other. `Earning` follows only after the store accepted both; set earlier, it would differ from
// the store after a refused write.
bool EconomyManager::changeEarningWith(int32_t next, std::string_view key, std::string text) {
    if (next < 0) {
        return false;
    }
    if (!platform::prefs(world()).setAll({{progress::kCash, next}, {key, std::move(text)}},
                                         platform::Prefs::OnFailure::TakeBack)) {
        return false;
    }
    Earning = next;
    return true;
}

bool EconomyManager::SpendEarningWith(int32_t value, std::string_view key, std::string text) {
    ensureLoaded();
    // With 500 in cash, 120 leaves 380, while 600 gives -100, which changeEarningWith refuses. A
    // negative value is stopped here because subtracting it would raise the cash.
    return value >= 0 && changeEarningWith(saturatingSub(Earning, value), key, std::move(text));
}

bool EconomyManager::RefundEarningWith(int32_t value, std::string_view key, std::string text) {
    ensureLoaded();
    return value >= 0 && changeEarningWith(saturatingAdd(Earning, value), key, std::move(text));
}

// The wrappers from here to SubtractStar bind each field to its own key; a mixed-up pair would
// overwrite one currency's stored balance with another's.
void EconomyManager::AddEarning(int32_t value) {
    add(Earning, progress::kCash, value);
}
void EconomyManager::AddGold(int32_t value) {
    add(Gold, progress::kGold, value);
}
void EconomyManager::AddPoints(int32_t value) {
    add(Points, progress::kPoints, value);
}
void EconomyManager::AddStar(int32_t value) {
    add(Star, progress::kStar, value);
}

void EconomyManager::SubtractEarning(int32_t value) {
    subtract(Earning, progress::kCash, value);
}
void EconomyManager::SubtractGold(int32_t value) {
    subtract(Gold, progress::kGold, value);
}
void EconomyManager::SubtractPoints(int32_t value) {
    subtract(Points, progress::kPoints, value);
}
void EconomyManager::SubtractStar(int32_t value) {
    subtract(Star, progress::kStar, value);
}

void EconomyManager::AddTempEarning(int32_t value) {
    // Needed although nothing is stored: loading sets the counters to 0, so an amount added before
    // it would be lost.
    ensureLoaded();
    TempEarning = saturatingAdd(TempEarning, value);
}

void EconomyManager::AddTempPoints(int32_t value) {
    ensureLoaded();
    TempPoints = saturatingAdd(TempPoints, value);
}

void EconomyManager::SubtractTempEarning(int32_t value) {
    ensureLoaded();
    if (value < 0) {
        return;
    }
    // A counter of 3 less 5 stays at 3, not 0.
    int32_t next = saturatingSub(TempEarning, value);
    if (next >= 0) {
        TempEarning = next;
    }
}

void EconomyManager::SubtractTempPoints(int32_t value) {
    ensureLoaded();
    if (value < 0) {
        return;
    }
    int32_t next = saturatingSub(TempPoints, value);
    if (next >= 0) {
        TempPoints = next;
    }
}

}  // namespace economy

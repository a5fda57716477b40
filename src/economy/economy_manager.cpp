#include "economy/economy_manager.h"

#include "platform/core/math.h"
#include "platform/store/prefs.h"

namespace economy {

using platform::math::saturatingAdd;
using platform::math::saturatingSub;

namespace {

constexpr const char* kCashKey = "Cash";
constexpr const char* kGoldKey = "Gold";
constexpr const char* kPointsKey = "Points";
constexpr const char* kStarKey = "Star";

}  // namespace

platform::Ref<EconomyManager> EconomyManager::instance;

EconomyManager* EconomyManager::Instance() {
    if (!instance) {
        platform::World& world = platform::World::current();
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
    loaded_ = true;
    instance = this;
    platform::Prefs& store = platform::prefs();
    Earning = store.getInt(kCashKey, 0);
    Gold = store.getInt(kGoldKey, 0);
    Points = store.getInt(kPointsKey, 0);
    Star = store.getInt(kStarKey, 0);
    TempEarning = 0;
    TempPoints = 0;
}

void EconomyManager::add(int32_t& field, const char* key, int32_t value) {
    ensureLoaded();
    field = saturatingAdd(field, value);
    platform::prefs().setInt(key, field);
}

void EconomyManager::subtract(int32_t& field, const char* key, int32_t value) {
    ensureLoaded();
    // Taking away a negative amount would add it (and INT32_MIN would saturate to the maximum).
    if (value < 0) {
        return;
    }
    int32_t next = saturatingSub(field, value);
    if (next >= 0) {
        field = next;
        platform::prefs().setInt(key, field);
    }
}

bool EconomyManager::changeEarningWith(int32_t next, std::string_view key, std::string text) {
    if (next < 0) {
        return false;
    }
    if (!platform::prefs().setAll({{kCashKey, next}, {key, std::move(text)}}, platform::Prefs::OnFailure::TakeBack)) {
        return false;
    }
    Earning = next;
    return true;
}

bool EconomyManager::SpendEarningWith(int32_t value, std::string_view key, std::string text) {
    ensureLoaded();
    return value >= 0 && changeEarningWith(saturatingSub(Earning, value), key, std::move(text));
}

bool EconomyManager::RefundEarningWith(int32_t value, std::string_view key, std::string text) {
    ensureLoaded();
    return value >= 0 && changeEarningWith(saturatingAdd(Earning, value), key, std::move(text));
}

void EconomyManager::AddEarning(int32_t value) {
    add(Earning, kCashKey, value);
}
void EconomyManager::AddGold(int32_t value) {
    add(Gold, kGoldKey, value);
}
void EconomyManager::AddPoints(int32_t value) {
    add(Points, kPointsKey, value);
}
void EconomyManager::AddStar(int32_t value) {
    add(Star, kStarKey, value);
}

void EconomyManager::SubtractEarning(int32_t value) {
    subtract(Earning, kCashKey, value);
}
void EconomyManager::SubtractGold(int32_t value) {
    subtract(Gold, kGoldKey, value);
}
void EconomyManager::SubtractPoints(int32_t value) {
    subtract(Points, kPointsKey, value);
}
void EconomyManager::SubtractStar(int32_t value) {
    subtract(Star, kStarKey, value);
}

void EconomyManager::AddTempEarning(int32_t value) {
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

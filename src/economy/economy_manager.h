#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/world.h"

namespace economy {

// The player's four persistent currencies and the two per-level counters. It is the only thing
// that changes the currencies, and it writes every change to the preference store at once, so no
// save step exists. One manager lives in each scene that needs it; the counters start at 0 with
// every scene load.
class EconomyManager final : public platform::Behaviour {
public:
    int32_t Earning = 0;      // cash, stored under "Cash"
    int32_t Gold = 0;         // stored under "Gold"
    int32_t Points = 0;       // stored under "Points"
    int32_t Star = 0;         // stored under "Star"
    int32_t TempEarning = 0;  // coins picked up in this level; not stored
    int32_t TempPoints = 0;   // not stored

    // The manager that Instance returns; it may refer to one a scene load has destroyed.
    static platform::Ref<EconomyManager> instance;

    // The scene's manager, found or made (on an object named "economyManager"), always loaded.
    static EconomyManager* Instance();

    // Adds (saturating at the 32-bit limits) and stores the new balance.
    void AddEarning(int32_t value);
    void AddGold(int32_t value);
    void AddPoints(int32_t value);
    void AddStar(int32_t value);
    // Subtracts and stores the new balance only when it is 0 or more and the amount is not
    // negative; otherwise changes nothing.
    void SubtractEarning(int32_t value);
    void SubtractGold(int32_t value);
    void SubtractPoints(int32_t value);
    void SubtractStar(int32_t value);
    // The counters change the same way, but are never stored.
    void AddTempEarning(int32_t value);
    void AddTempPoints(int32_t value);
    void SubtractTempEarning(int32_t value);
    void SubtractTempPoints(int32_t value);

    // A garage purchase's half of the cash: takes `value` from the cash (or gives it back) and
    // stores `key` = `text` in the same transaction of the store. False, with nothing changed, when
    // the cash would go below 0 or the store refused the write.
    bool SpendEarningWith(int32_t value, std::string_view key, std::string text);
    bool RefundEarningWith(int32_t value, std::string_view key, std::string text);

    bool loaded() const { return loaded_; }

    static auto reflect() {
        return platform::Reflect<EconomyManager>("EconomyManager")
            .field("Earning", &EconomyManager::Earning)
            .field("Gold", &EconomyManager::Gold)
            .field("Points", &EconomyManager::Points)
            .field("Star", &EconomyManager::Star)
            .field("TempEarning", &EconomyManager::TempEarning)
            .field("TempPoints", &EconomyManager::TempPoints)
            .method("AddEarning", &EconomyManager::AddEarning)
            .method("AddGold", &EconomyManager::AddGold)
            .method("AddPoints", &EconomyManager::AddPoints)
            .method("AddStar", &EconomyManager::AddStar)
            .method("SubtractEarning", &EconomyManager::SubtractEarning)
            .method("SubtractGold", &EconomyManager::SubtractGold)
            .method("SubtractPoints", &EconomyManager::SubtractPoints)
            .method("SubtractStar", &EconomyManager::SubtractStar)
            .method("AddTempEarning", &EconomyManager::AddTempEarning)
            .method("AddTempPoints", &EconomyManager::AddTempPoints)
            .method("SubtractTempEarning", &EconomyManager::SubtractTempEarning)
            .method("SubtractTempPoints", &EconomyManager::SubtractTempPoints);
    }

protected:
    // Before the scene's first frame: loads, unless Instance or an early change already did.
    void onStart() override;

private:
    // Reads the balances once, before the first change, and becomes the instance.
    void ensureLoaded();
    void add(int32_t& field, const char* key, int32_t value);
    void subtract(int32_t& field, const char* key, int32_t value);
    bool changeEarningWith(int32_t next, std::string_view key, std::string text);

    bool loaded_ = false;
};

}  // namespace economy

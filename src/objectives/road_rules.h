#pragma once

#include "platform/core/event.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "session/level_session.h"

namespace objectives {

// A turn zone before a bend; it marks the side of the turn and takes no action.
class TurnArea final : public platform::Behaviour {
public:
    enum IndicatorType : int32_t { Left = 0, Right = 1 };

    IndicatorType indicatorType = Left;                // the side of the turn
    platform::Ref<session::LevelSession> gameManager;  // kept for the scene; unused

    friend auto reflectEnum(IndicatorType) {
        return platform::Enum<IndicatorType>("IndicatorType").value("Left", Left).value("Right", Right);
    }
    static platform::Reflect<TurnArea> reflect();
};

// A parking spot: its marker gives way to a progress bar while the player's vehicle is in it.
class Parking final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> parkingPoint;  // shown while the spot is free
    platform::Ref<platform::Object> progressBar;   // shown while the vehicle is in the spot

    static platform::Reflect<Parking> reflect();

protected:
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
};

// The bar of a parking spot: fills while it is shown and the player's vehicle stands still, and
// completes the level when full. Leaving the spot hides the bar, and showing it again starts it
// empty.
class ParkingProgress final : public platform::Behaviour {
public:
    platform::Ref<session::LevelSession> gameManager;  // whose level is completed
    platform::Ref<platform::Object> fill;              // grows along its x scale from 0 to 1
    float standSeconds = 3;                            // s of standing that fill the bar
    float maxSpeedKmh = 3;                             // at or below this the vehicle counts as standing
    float progress = 0;                                // 0..1
    platform::Event onParked;                          // once, when the bar is full

    static platform::Reflect<ParkingProgress> reflect();

protected:
    void onEnable() override;
    void onFrame() override;

private:
    void showFill();
};

}  // namespace objectives

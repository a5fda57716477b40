#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/math.h"

namespace platform {

class Object;
class World;

// Easing curves of a tween: progress 0..1 in, eased progress out.
enum class Ease { Linear, OutQuad, InOutQuad, OutCubic, InOutCubic, OutBack };
float applyEase(Ease ease, float t);

// A running change of an object's local scale, with a start delay, on game time (or unscaled
// time when asked). It measures from the scale the object has when the delay ends. Several
// tweens may run on one object at once (the one started last writes last); a destroyed object's
// tweens stop without completing.
//   Tween::scale(star, {1, 1, 1}, 0.3f).delay(0.6f).onComplete([] { ... });
class Tween {
public:
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    // Starts a tween of `object`'s local scale to `to` over `seconds` (0: at once, when the delay ends).
    static Tween scale(Object& object, Vec3 to, float seconds);
    // Stops every tween of the object where it stands; no completion is called.
    static void cancelAll(const Object& object);
    static bool isTweening(const Object& object);

    // Seconds to wait before the change starts (counted from the call that started the tween).
    Tween& delay(float seconds);
    Tween& ease(Ease curve);
    // Runs on unscaled time, so it also moves while the time scale is 0.
    Tween& unscaled(bool on = true);
    // Called once when the object reaches the target scale.
    Tween& onComplete(std::function<void()> fn);

    void cancel();
    bool running() const;
    uint64_t id() const { return id_; }

private:
    Tween(World* world, uint64_t id) : world_(world), id_(id) {}
    World* world_;
    uint64_t id_;
};

}  // namespace platform

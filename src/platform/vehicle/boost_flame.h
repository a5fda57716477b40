#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/core/reflect.h"

namespace platform {
class Material;
}

namespace platform::vehicle {

// What a boost looks and sounds like: while the vehicle beside it boosts, a flickering flame
// streams back from its exhaust and the boost's roar plays over the engine.
class BoostFlame final : public Behaviour {
public:
    Vec3 exhaust{0, 0.35f, -2.1f};  // the exhaust's mouth, in the vehicle's axes
    float length = 1.5f;            // m of flame at full flicker
    float width = 0.4f;             // m across the flame's base
    Ref<AudioSource> boostSound;    // the roar, looped while boosting; may be empty

    static auto reflect() {
        return platform::Reflect<BoostFlame>("BoostFlame")
            .field("exhaust", &BoostFlame::exhaust)
            .field("length", &BoostFlame::length)
            .field("width", &BoostFlame::width)
            .field("boostSound", &BoostFlame::boostSound);
    }

    // The flame, an object below the vehicle's (null before the start); active while boosting.
    Object* flame() const { return flame_.get(); }

protected:
    void onStart() override;
    // After the frame's physics steps have decided whether the vehicle boosts.
    void onLateFrame() override;
    void onDisable() override;

private:
    void show(bool on);

    Ref<Object> flame_;
    std::shared_ptr<Material> outer_;
    std::shared_ptr<Material> core_;
    Random random_{0x2545f491};  // its own sequence: effects never shift the game's seeded numbers
};

}  // namespace platform::vehicle

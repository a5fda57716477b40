#pragma once

#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/core/reflect.h"

namespace platform {
class Material;
}

namespace platform::vehicle {

// Soft grey puffs of smoke at the tyres of the vehicle beside it while they slide (sideways faster
// than `minSlideSpeed`, or locked by the handbrake while the vehicle still moves that fast); off the
// road the puffs are dust. Each puff grows, rises a little and fades out. The puffs are a small pool reused
// oldest first, kept switched off while nothing slides, because every see-through pixel costs a read and a
// write.
class TyreSmoke final : public Behaviour {
public:
    float minSlideSpeed = 3.5f;              // m/s of slide at the contact that smokes
    float puffsPerSecond = 11;               // per sliding tyre
    float puffLifeSeconds = 0.95f;           // s from a puff's start to its end
    float startSize = 0.35f;                 // m across a new puff
    float endSize = 1.5f;                    // m across a puff at its end
    float riseSpeed = 0.6f;                  // m/s upwards
    float opacity = 0.42f;                   // alpha of the thickest puff, 0..1
    int32_t maxPuffs = 24;                   // puffs in the air at once, of all tyres together (at most 24)
    Color dustColor{0.86f, 0.76f, 0.6f, 1};  // tints the puffs off the road (a ground with a GroundSurface)

    static auto reflect() {
        return platform::Reflect<TyreSmoke>("TyreSmoke")
            .field("minSlideSpeed", &TyreSmoke::minSlideSpeed)
            .field("puffsPerSecond", &TyreSmoke::puffsPerSecond)
            .field("puffLifeSeconds", &TyreSmoke::puffLifeSeconds)
            .field("startSize", &TyreSmoke::startSize)
            .field("endSize", &TyreSmoke::endSize)
            .field("riseSpeed", &TyreSmoke::riseSpeed)
            .field("opacity", &TyreSmoke::opacity)
            .field("maxPuffs", &TyreSmoke::maxPuffs)
            .field("dustColor", &TyreSmoke::dustColor);
    }

    int livePuffs() const;
    int poolSize() const { return static_cast<int>(puffs_.size()); }
    // The alpha of the most opaque live puff (0 with none).
    float thickestAlpha() const;

protected:
    void onStart() override;
    // After the frame's physics steps have moved the wheels' contacts.
    void onLateFrame() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct Puff {
        Object* object = nullptr;
        Vec3 velocity;
        float age = 0;
        float life = 0;
        float strength = 0;  // 0..1: how hard its tyre slid
        Color tint;          // white on the road, the dust colour off it
        float spin = 0;      // deg about y, so that puffs do not all look alike
    };

    void emit(Vec3 at, Vec3 carVelocity, float strength, Color tint);
    void advance(Puff& p, float dt) const;

    Ref<Object> pool_;  // in the world: smoke stays where it was made
    std::vector<Puff> puffs_;
    size_t next_ = 0;
    std::vector<float> due_;  // per tyre: puffs owed (a fraction until one is made); below 0: not sliding
    std::shared_ptr<Material> material_;
    platform::Random random_{0x2545f491};  // its own sequence: effects never shift the game's seeded numbers
};

}  // namespace platform::vehicle

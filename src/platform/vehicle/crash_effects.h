#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/reflect.h"

namespace platform {
class Material;
}

namespace platform::vehicle {

class VehicleRoot;

// What a knock of the vehicle beside it shows and sounds like: a burst of sparks flying off the
// contact point (more and faster for harder knocks) and the crash sound, louder for harder ones.
class CrashEffects final : public Behaviour {
public:
    float minKnockSpeed = 4;         // m/s along the normal: softer knocks show nothing
    int32_t sparksPerKnock = 16;     // sparks of a knock at `fullKnockSpeed`
    float fullKnockSpeed = 20;       // m/s of a knock with every spark at full speed and volume
    float sparkSpeed = 7;            // m/s the sparks fly off at, at most
    float sparkLifeSeconds = 0.55f;  // s a spark glows
    Ref<AudioSource> crashSound;     // plays the crash; may be empty

    static auto reflect() {
        return platform::Reflect<CrashEffects>("CrashEffects")
            .field("minKnockSpeed", &CrashEffects::minKnockSpeed)
            .field("sparksPerKnock", &CrashEffects::sparksPerKnock)
            .field("fullKnockSpeed", &CrashEffects::fullKnockSpeed)
            .field("sparkSpeed", &CrashEffects::sparkSpeed)
            .field("sparkLifeSeconds", &CrashEffects::sparkLifeSeconds)
            .field("crashSound", &CrashEffects::crashSound);
    }

    int liveSparks() const;

protected:
    void onStart() override;
    void onFrame() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct Spark {
        Object* object = nullptr;
        Vec3 velocity;
        float age = 0;
        float life = 0;
        float size = 0;
    };

    void burst(Vec3 point, Vec3 normal, float speed);
    float random01();

    Ref<Object> pool_;  // the sparks' parent, in the world (they do not move with the vehicle)
    std::vector<Spark> sparks_;
    std::shared_ptr<Material> material_;
    int64_t knocks_ = -1;
    uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace platform::vehicle

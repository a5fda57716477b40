#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/reflect.h"

namespace platform {
class Material;
class Texture;
}  // namespace platform

namespace platform::vehicle {

// A colour with an alpha that is full in the middle and falls off smoothly to nothing at the edge
// of the inscribed ellipse: a plane drawn with it keeps its corners clear (a blob shadow in black,
// a pool of light in white).
std::shared_ptr<Texture> softPatch(uint8_t red, uint8_t green, uint8_t blue);

// A soft dark patch on the ground under the vehicle beside it, for the quality levels that draw
// no shadow maps: it keeps the car standing on the road instead of floating over it, for the cost
// of one small see-through quad. It lies where the wheels touch the ground, turned with the car,
// and fades as wheels leave the ground; with none on the ground it is gone.
class BlobShadow final : public Behaviour {
public:
    float width = 2.1f;     // m across
    float length = 4.4f;    // m along the vehicle
    float darkness = 0.6f;  // 0 none .. 1 black at the middle

    static auto reflect() {
        return platform::Reflect<BlobShadow>("BlobShadow")
            .field("width", &BlobShadow::width)
            .field("length", &BlobShadow::length)
            .field("darkness", &BlobShadow::darkness);
    }

    // The patch, an object of the world's own (null before the start).
    Object* patch() const { return patch_.get(); }

protected:
    void onStart() override;
    // After the frame's physics steps have moved the wheels' contacts.
    void onLateFrame() override;
    void onDestroy() override;

private:
    Ref<Object> patch_;
    std::shared_ptr<Material> material_;
};

}  // namespace platform::vehicle

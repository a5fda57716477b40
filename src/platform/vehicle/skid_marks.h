#pragma once

#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/reflect.h"

namespace platform {
class Material;
}

namespace platform::vehicle {

// Dark tyre marks on the ground behind the wheels of the vehicle beside it while they slide (the
// handbrake locked, or sideways faster than `minSlideSpeed`): rubber on the road, torn-up soil off
// it (a ground with a GroundSurface). The marks are strips laid from contact point to contact
// point; the oldest are reused once all of them lie on the ground.
class SkidMarks final : public Behaviour {
public:
    float minSlideSpeed = 2.5f;               // m/s sideways at the contact that marks the ground
    float width = 0.24f;                      // m across a mark
    int32_t maxMarks = 240;                   // strips kept on the ground, of all wheels together
    Color soilColor{0.17f, 0.13f, 0.08f, 1};  // marks off the road

    static auto reflect() {
        return platform::Reflect<SkidMarks>("SkidMarks")
            .field("minSlideSpeed", &SkidMarks::minSlideSpeed)
            .field("width", &SkidMarks::width)
            .field("maxMarks", &SkidMarks::maxMarks)
            .field("soilColor", &SkidMarks::soilColor);
    }

    int marksOnGround() const;
    static constexpr Color kRubber{0.05f, 0.05f, 0.055f, 1};  // marks on the road

protected:
    void onStart() override;
    // After the frame's physics steps have moved the wheels' contacts.
    void onLateFrame() override;
    void onDestroy() override;

private:
    Object* nextMark();

    Ref<Object> pool_;  // in the world: marks stay where they were laid
    std::vector<Object*> marks_;
    size_t next_ = 0;
    std::vector<Vec3> last_;     // per wheel: where its current mark ends
    std::vector<bool> marking_;  // per wheel: it was sliding in the last frame
    std::shared_ptr<Material> material_;
};

}  // namespace platform::vehicle

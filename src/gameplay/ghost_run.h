#pragma once

#include <cstdint>
#include <optional>

#include "gameplay/ghost_file.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class Label;
}

namespace gameplay {

// Time attack against the player's best run. With time attack chosen on the mode screen, a career
// level records the player's run and replays the best one kept for the level as a see-through
// ghost of the vehicle it was driven with; at each checkpoint the HUD shows how far ahead (-) or
// behind (+) the ghost the player is. A win faster than the ghost becomes the new ghost, and a win
// faster than the level's best time attack time is kept with the mode's score.
class GhostRun final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> splitPanel;  // shown for `splitSeconds` after each checkpoint
    platform::Ref<platform::Label> splitText;    // "-1.25" ahead of the ghost, "+0.40" behind, "0.00" level
    float splitSeconds = 3;
    platform::Color tint{0.55f, 0.8f, 1.0f, 0.4f};  // over the ghost's paint; its alpha makes it see-through
    int32_t stride = 3;                             // fixed steps between two recorded poses

    static platform::Reflect<GhostRun> reflect();

    // Time attack on a career level: recording, and racing the ghost when there is one.
    bool active() const { return active_; }
    // The ghost's car, null without a best run to replay.
    platform::Object* ghost() const { return ghost_.get(); }
    const std::optional<GhostRecord>& best() const { return best_; }
    const GhostRecord& recording() const { return recording_; }
    // Fixed steps the level has run.
    int32_t step() const { return step_; }
    // The fingerprint of a level's colliders, which a ghost must have been driven on.
    static uint64_t courseOf(const platform::Object& level);

protected:
    void onStart() override;
    void onFixedStep() override;
    void onLateFrame() override;

private:
    void loadBest(const std::string& path);
    void buildGhost(const platform::Object& model);
    void finish();
    void showSplit(float seconds);
    int32_t scoreWith(int32_t level, int32_t hundredths);

    bool active_ = false;
    bool done_ = false;
    int32_t step_ = 0;
    float splitLeft_ = 0;
    GhostRecord recording_;
    std::optional<GhostRecord> best_;
    platform::Ref<platform::Object> ghost_;
};

}  // namespace gameplay

#pragma once

#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace results {

// Switches on up to three star effects one after another, one `delay` apart.
class StarsFX final : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::Object>> starFX;  // the star effects, in order; at least three
    float delay = 0;                                      // seconds between two steps
    int32_t Stars = 0;                                    // how many stars come on
    int32_t currentStar = 0;                              // index of the next star
    float currentDelay = 0;                               // seconds until the next step
    bool isEnd = false;                                   // the sequence has finished

    static platform::Ref<StarsFX> instance;  // the last one created

    // Switches the three stars off and starts the sequence again.
    void Reset();

    static platform::Reflect<StarsFX> reflect();

protected:
    void onCreate() override { instance = this; }
    void onStart() override { Reset(); }
    void onFrame() override;
};

}  // namespace results

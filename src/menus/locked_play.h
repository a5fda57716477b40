#pragma once

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class Image;
}

namespace menus {

class LevelSelection;

// The level list's Play button looks disabled while a locked level is picked: greyed, as a
// player expects of a button that will not start anything (pressing it still says why).
class LockedPlay final : public platform::Behaviour {
public:
    platform::Ref<LevelSelection> levelSelection;
    platform::Ref<platform::Image> playImage;
    platform::Color lockedColor{0.36f, 0.39f, 0.45f, 1};

    static platform::Reflect<LockedPlay> reflect();

protected:
    void onStart() override;
    void onLateFrame() override;

private:
    platform::Color open_;  // the button's own colour
};

}  // namespace menus

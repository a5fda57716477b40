#pragma once

#include <string>

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "progress/progress.h"

namespace platform {
class Button;
class Label;
}  // namespace platform

namespace menus {

class LevelSelection;

// What a level tile says of its bests: "★★☆  1:05" (filled stars won, the fastest time as
// minutes and two-digit seconds), nothing before the level is won.
std::string bestLine(const progress::Progress::Best& best);

// One entry of a level list: its number, its lock and its highlight.
class Level final : public platform::Behaviour {
public:
    int32_t levelNo = 0;                           // the entry's level, counted from 1
    platform::Ref<LevelSelection> levelSelection;  // the list that owns the entry; may be empty
    platform::Ref<platform::Label> LevelText;      // shows the number; may be empty
    platform::Ref<platform::Object> selectImage;   // shown while selected; may be empty
    platform::Ref<platform::Object> LockImage;     // shown while locked
    bool Locked = true;                            // the entry's lock state
    std::string LevelName;                         // the entry object's name
    platform::Ref<platform::Button> levelButton;   // the button on the entry's own object
    platform::Ref<platform::Label> bestText;       // the level's best stars and time; may be empty

    // A click: hands the entry to the list.
    void Clicked();
    void Select();
    void Unselect();
    // Numbers the entry, shows its bests, hides its lock picture and its highlight.
    void SetLevel(int32_t levelNumber);
    void UnlockLevel();
    void LockLevel();

    static platform::Reflect<Level> reflect();

protected:
    // At creation: finds the entry's button and listens to its clicks.
    void onCreate() override;
    // Each time the list is shown: the bests, which a level won since may have changed.
    void onEnable() override;

private:
    void showBest();
};

}  // namespace menus

#pragma once

#include <SDL.h>

#include <map>
#include <optional>

#include "app/tilt_stand_in.h"
#include "platform/core/input.h"

namespace app::desktop {

class Window;

// Where the pointers go (the UI, or an ad over it), in window pixels, y down; `pointer` is 0 for
// the mouse and 1, 2, ... for the fingers on the screen.
class PointerSink {
public:
    virtual ~PointerSink() = default;
    virtual void down(platform::Vec2 at, int pointer) = 0;
    virtual void move(platform::Vec2 at, int pointer) = 0;
    virtual void up(platform::Vec2 at, int pointer) = 0;
};

// Turns SDL's events into the game's input: keys, the pointers (the mouse and each finger) for the UI,
// a gamepad for driving and its buttons for the menus, and a stand-in device tilt from the arrow
// keys and the pad's left stick.
class InputMapper {
public:
    InputMapper() = default;
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    // Opens the game controller subsystem and the pads already plugged in.
    void start();
    // Handles one event. Returns false for the close button (or the system asking to quit).
    bool handle(const SDL_Event& event, platform::Input& input, PointerSink& pointer, Window& window);
    // Once a frame, before the world steps: pad axes and the tilt, which move with time.
    void update(float dt, platform::Input& input);
    // A reading of the device's own motion sensor, in the game's axes and g; from the first one
    // on, the tilt is the sensor's rather than the keys' stand-in.
    void sensorTilt(platform::Vec3 g) { sensor_ = g; }
    // A device whose tilt is its motion sensor's only (a browser's page): no stand-in from the
    // keys, and no tilt at all until the sensor gives a reading.
    void useSensorOnly() { standIn_ = false; }

private:
    void openPad(int index);
    platform::Vec2 toDrawable(Window& window, int x, int y) const;

    SDL_GameController* pad_ = nullptr;
    SDL_JoystickID padId_ = -1;
    // The lowest pointer number no finger on the screen has.
    int freeFingerPointer() const;

    std::map<SDL_FingerID, int> fingers_;  // the fingers on the screen and their pointers
    TiltStandIn tilt_;
    std::optional<platform::Vec3> sensor_;
    bool standIn_ = true;
};

// The game's key for an SDL key, if it has one.
bool keyFor(SDL_Keycode code, platform::Key& key);
// The game's button for an SDL game controller button: A, B, Start and the D-pad.
bool padButtonFor(Uint8 sdlButton, platform::PadButton& button);

}  // namespace app::desktop

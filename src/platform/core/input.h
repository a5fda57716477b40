#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/math.h"

namespace platform {

// Keys the game and the driving controls read. The front end or an input script feeds them.
enum class Key : uint8_t {
    Return,
    Escape,
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    Space,
    LeftShift,
    R,
    P,
    F11,
    Back,  // a gamepad's B (or a phone's back gesture): Escape in the menus and on panels, never a pause
    Count
};

// The buttons of a gamepad that reach the game as keys: A is Return, B is Back, Start is Escape
// (a pause) and the D-pad the arrow keys. Driving reads the pad's axes and triggers on their own.
enum class PadButton : uint8_t { A, B, Start, Up, Down, Left, Right };

std::optional<PadButton> padButtonFromName(std::string_view name);

std::optional<Key> keyFromName(std::string_view name);
std::string_view keyName(Key key);

// Key state of the current frame, plus the analogue inputs of a phone (tilt) and a gamepad.
class Input {
public:
    // Held from press to release.
    bool held(Key key) const { return held_[index(key)]; }
    // Went down / up during this frame.
    bool pressed(Key key) const { return pressed_[index(key)]; }
    bool released(Key key) const { return released_[index(key)]; }

    void press(Key key);
    void release(Key key);
    // A key has gone down since the world began (the player has a keyboard at hand).
    bool keyboardUsed() const { return keyboardUsed_; }
    // A gamepad button down or up, as the key it stands for; it does not count as a keyboard.
    void padPress(PadButton button);
    void padRelease(PadButton button);
    static Key keyOf(PadButton button);
    // Escape or Back went up in this frame: the way back out of a panel.
    bool backReleased() const { return released(Key::Escape) || released(Key::Back); }
    // Clears the this-frame flags; the world calls it at the end of each frame.
    void endFrame();
    void releaseAll();
    // The game left the screen in this frame (a hidden page, a minimised window, another app in
    // front): every key is let go, and a level under way pauses.
    void leaveScreen();
    bool leftScreen() const { return leftScreen_; }

    // Device tilt as an acceleration in g: x to the right, y up the screen, z out of it.
    Vec3 acceleration() const { return acceleration_; }
    void setAcceleration(Vec3 a) { acceleration_ = a; }
    // Whether the readings are a real tilt (a device's sensor, or a desktop's stand-in): false in
    // a browser until its motion sensor has given a reading, for ever when it refuses.
    bool hasTilt() const { return hasTilt_; }
    void setHasTilt(bool has) { hasTilt_ = has; }

    // A gamepad's steering axis (-1..1), its left stick's vertical axis (-1 up .. 1 down, for the
    // menus) and its throttle and brake triggers (0..1).
    float padSteer = 0;
    float padVertical = 0;
    float padThrottle = 0;
    float padBrake = 0;
    bool padBoost = false;
    bool padHandbrake = false;

private:
    static size_t index(Key key) { return static_cast<size_t>(key); }
    void down(Key key);

    std::array<bool, static_cast<size_t>(Key::Count)> held_{};
    std::array<bool, static_cast<size_t>(Key::Count)> pressed_{};
    std::array<bool, static_cast<size_t>(Key::Count)> released_{};
    Vec3 acceleration_{0, 0, -1};
    bool keyboardUsed_ = false;
    bool leftScreen_ = false;
    bool hasTilt_ = true;
};

}  // namespace platform

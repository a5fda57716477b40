/*
 * Turns key and gamepad button changes into per-key flags: held, went down this frame, went up
 * this frame. A pad button is mapped to a key by keyOf and then takes the keyboard's path, except
 * that it leaves keyboardUsed_ alone. The this-frame flags pile up until endFrame clears them, so
 * whoever reads them must do so before that call.
 */
#include "platform/core/input.h"

namespace platform {
namespace {

// The position is the enum value, cast both ways below, so the order must follow Key exactly.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kNames = {
    "Return", "Escape", "Up",    "Down",      "Left", "Right", "W",   "A",
    "S",      "D",      "Space", "LeftShift", "R",    "P",     "F11", "Back"};
constexpr std::array<std::string_view, 7> kPadNames = {"A", "B", "Start", "Up", "Down", "Left", "Right"};

}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<Key>(i);
        }
    }
    if (name == "Enter") {
        return Key::Return;
    }
    if (name == "Shift") {
        return Key::LeftShift;
    }
    return std::nullopt;
}

std::string_view keyName(Key key) {
    return kNames[static_cast<size_t>(key)];
}

std::optional<PadButton> padButtonFromName(std::string_view name) {
    for (size_t i = 0; i < kPadNames.size(); ++i) {
        if (kPadNames[i] == name) {
            return static_cast<PadButton>(i);
        }
    }
    return std::nullopt;
}

Key Input::keyOf(PadButton button) {
    switch (button) {
        case PadButton::A:
            return Key::Return;
        case PadButton::B:
            return Key::Back;
        case PadButton::Start:
            return Key::Escape;
        case PadButton::Up:
            return Key::Up;
        case PadButton::Down:
            return Key::Down;
        case PadButton::Left:
            return Key::Left;
        case PadButton::Right:
            break;
    }
    return Key::Right;
}

void Input::padPress(PadButton button) {
    down(keyOf(button));
}

void Input::padRelease(PadButton button) {
    release(keyOf(button));
}

void Input::press(Key key) {
    keyboardUsed_ = true;
    down(key);
}

void Input::down(Key key) {
    // A repeated press of a held key sets no new pressed flag. A key that goes down and up within
    // one frame ends with pressed and released both set and held clear.
    if (!held_[index(key)]) {
        pressed_[index(key)] = true;
    }
    held_[index(key)] = true;
}

void Input::release(Key key) {
    if (held_[index(key)]) {
        released_[index(key)] = true;
    }
    held_[index(key)] = false;
}

void Input::endFrame() {
    pressed_.fill(false);
    released_.fill(false);
    leftScreen_ = false;
}

void Input::leaveScreen() {
    releaseAll();
    leftScreen_ = true;
}

void Input::releaseAll() {
    for (size_t i = 0; i < held_.size(); ++i) {
        // Keys that were not down get no released flag, so backReleased does not fire for an
        // untouched Escape.
        if (held_[i]) {
            released_[i] = true;
        }
        held_[i] = false;
    }
}

}  // namespace platform

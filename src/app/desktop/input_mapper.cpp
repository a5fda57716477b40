/*
 * Feeds the game's input from SDL by two routes. Presses, pointers and pads coming or going arrive
 * as events through `handle`, while stick, trigger and tilt values are read afresh in `update`
 * once a frame. Both routes share the one open pad, `pad_`, and its instance id, which tells its
 * events from those of other pads. `start` has to run before pad events can come, since it brings
 * up SDL's controller subsystem. Fingers are tracked from touch to release so that each keeps one
 * pointer number throughout.
 */
#include "app/desktop/input_mapper.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/window.h"

namespace app::desktop {

namespace {

// Sticks rest a little off centre; below this they read as zero.
constexpr float kDeadZone = 0.12f;

// Scales what lies beyond the dead zone back to the full range, so the value grows from 0 at its
// edge instead of jumping to 0.12. A raw 16384 is 0.5, which gives (0.5 - 0.12) / 0.88, about
// 0.43. SDL's lowest value, -32768, comes out slightly under -1, hence the clamp.
float axis(SDL_GameController* pad, SDL_GameControllerAxis a) {
    float v = static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
    v = std::clamp(v, -1.0f, 1.0f);
    if (std::fabs(v) < kDeadZone) {
        return 0;
    }
    return std::copysign((std::fabs(v) - kDeadZone) / (1 - kDeadZone), v);
}

}  // namespace

// Writes `key` only when it returns true. The codes are keycodes, not scancodes, so W, A, S and D
// follow the letters of the keyboard layout rather than positions on the keyboard.
bool keyFor(SDL_Keycode code, platform::Key& key) {
    using platform::Key;
    switch (code) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = Key::Return;
            return true;
        case SDLK_ESCAPE:
            key = Key::Escape;
            return true;
        case SDLK_UP:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
            key = Key::Down;
            return true;
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        case SDLK_w:
            key = Key::W;
            return true;
        case SDLK_a:
            key = Key::A;
            return true;
        case SDLK_s:
            key = Key::S;
            return true;
        case SDLK_d:
            key = Key::D;
            return true;
        case SDLK_SPACE:
            key = Key::Space;
            return true;
        case SDLK_LSHIFT:
            key = Key::LeftShift;
            return true;
        case SDLK_r:
            key = Key::R;
            return true;
        case SDLK_p:
            key = Key::P;
            return true;
        case SDLK_F11:
            key = Key::F11;
            return true;
        default:
            return false;
    }
}

InputMapper::~InputMapper() {
    if (pad_) {
        SDL_GameControllerClose(pad_);
    }
}

void InputMapper::start() {
    // Without the controller subsystem the game simply has no pad; keys and pointers do not depend
    // on it.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return;
    }
    // Stops at the first controller that opens. SDL counts all joysticks here, and `openPad`
    // passes over those it has no controller mapping for.
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) {
        openPad(i);
    }
}

// Takes a device index, which is a position in SDL's current list. With a pad already open it does
// nothing, so a second pad never replaces the first.
void InputMapper::openPad(int index) {
    if (pad_ || !SDL_IsGameController(index)) {
        return;
    }
    pad_ = SDL_GameControllerOpen(index);
    if (pad_) {
        // Later button and removal events name the pad by this instance id, not by the index it
        // was opened with.
        padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
    }
}

// SDL gives the mouse in window units, which on a high-density display are larger than pixels.
// With a 1280 x 720 window drawn at 2560 x 1440, a click at (100, 50) becomes (200, 100). A window
// size of zero leaves the scale at 1 rather than dividing by it.
platform::Vec2 InputMapper::toDrawable(Window& window, int x, int y) const {
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(window.handle(), &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(window.width()) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(window.height()) / static_cast<float>(wh) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

// Counts up from 1, because 0 is the mouse. With pointers 1 and 3 in use it returns 2. The loop
// ends because `fingers_` holds a finite number of entries.
int InputMapper::freeFingerPointer() const {
    for (int candidate = 1;; ++candidate) {
        bool taken = false;
        for (const auto& [finger, pointer] : fingers_) {
            taken = taken || pointer == candidate;
        }
        if (!taken) {
            return candidate;
        }
    }
}

bool InputMapper::handle(const SDL_Event& e, platform::Input& input, PointerSink& pointer, Window& window) {
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                return false;
            }
            if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                input.leaveScreen();
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window has focus would otherwise stay held.
                input.releaseAll();
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes SDL repeat its key-down event; dropping the repeats leaves one
            // press per hold, and keeps a held F11 from flipping fullscreen over and over.
            if (e.key.repeat) {
                break;
            }
            bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.keysym.sym == SDLK_F11) {
                window.toggleFullscreen();
            }
            platform::Key key{};
            if (keyFor(e.key.keysym.sym, key)) {
                down ? input.press(key) : input.release(key);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's copies of them as mouse events are skipped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            e.type == SDL_MOUSEBUTTONDOWN ? pointer.down(toDrawable(window, e.button.x, e.button.y), 0)
                                          : pointer.up(toDrawable(window, e.button.x, e.button.y), 0);
            break;
        case SDL_MOUSEMOTION:
            // Motion is passed on whether or not a button is down, so pointer 0 can move without a
            // press.
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                pointer.move(toDrawable(window, e.motion.x, e.motion.y), 0);
            }
            break;
        // SDL gives finger positions as fractions of the window, so they are multiplied by the
        // size directly and do not go through `toDrawable`: 0.25 across a width of 1920 is 480.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Every finger is a pointer of its own (the mouse is pointer 0), so a thumb on the
            // pedal and one on the wheel work at once.
            platform::Vec2 at{e.tfinger.x * static_cast<float>(window.width()),
                              e.tfinger.y * static_cast<float>(window.height())};
            auto found = fingers_.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // A second down for a finger already known keeps the pointer number it has.
                if (found == fingers_.end()) {
                    found = fingers_.emplace(e.tfinger.fingerId, freeFingerPointer()).first;
                }
                pointer.down(at, found->second);
            } else if (found == fingers_.end()) {
                break;  // a finger that went down before the window had it
            } else if (e.type == SDL_FINGERMOTION) {
                pointer.move(at, found->second);
            } else {
                // The release goes out before the entry is erased, as the number is read from it.
                // Erasing makes the number free for the next finger.
                pointer.up(at, found->second);
                fingers_.erase(found);
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            platform::PadButton button{};
            // Events from a pad other than the open one are dropped, as are buttons `padButtonFor`
            // has no match for.
            if (pad_ && e.cbutton.which == padId_ && padButtonFor(e.cbutton.button, button)) {
                e.type == SDL_CONTROLLERBUTTONDOWN ? input.padPress(button) : input.padRelease(button);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index, while for a removed one, below, it is
            // an instance id.
            openPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ && e.cdevice.which == padId_) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                padId_ = -1;
                // `update` leaves these fields alone when there is no pad, so without this reset
                // the last steering and throttle would stay on after unplugging.
                input.padSteer = input.padVertical = input.padThrottle = input.padBrake = 0;
                input.padBoost = input.padHandbrake = false;
            }
            break;
        default:
            break;
    }
    return true;
}

void InputMapper::update(float dt, platform::Input& input) {
    // The stand-in tilt follows the Left/Right keys and the pad's left stick, so that the tilt
    // control scheme can be played at a desk.
    float stick = pad_ ? axis(pad_, SDL_CONTROLLER_AXIS_LEFTX) : 0.0f;
    // The sensor's reading wins whenever there is one. Without it, the tilt is either switched off
    // or made from the keys and the stick.
    if (sensor_) {
        input.setAcceleration(*sensor_);
        input.setHasTilt(true);
    } else if (!standIn_) {
        input.setHasTilt(false);
    } else {
        tilt_.update(dt, input, stick);
    }

    if (!pad_) {
        return;
    }
    input.padSteer = stick;
    // Triggers go through the same dead zone as the stick, so a pull below 12% reads as zero. SDL
    // reports them from 0 up; the `max` keeps a negative reading from becoming negative throttle.
    input.padThrottle = std::max(0.0f, axis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    input.padBrake = std::max(0.0f, axis(pad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    // These are read as held states each frame, while the same A and B presses also reach the
    // input as events through `handle`.
    input.padBoost = SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_A) ||
                     SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    input.padHandbrake = SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_B) ||
                         SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    // SDL's stick axis grows downwards, so pushing the stick up gives a negative value.
    input.padVertical = axis(pad_, SDL_CONTROLLER_AXIS_LEFTY);
}

// Writes `button` only when it returns true. The shoulder buttons have no match here, though
// `update` reads them for boost and handbrake.
bool padButtonFor(Uint8 sdlButton, platform::PadButton& button) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            button = platform::PadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            button = platform::PadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            button = platform::PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            button = platform::PadButton::Up;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            button = platform::PadButton::Down;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            button = platform::PadButton::Left;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            button = platform::PadButton::Right;
            return true;
        default:
            return false;
    }
}

}  // namespace app::desktop

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/reflect.h"

namespace platform {

class Object;

// One key of a track: the value at a time of the clip.
struct AnimationKey {
    float time = 0;  // s from the clip's start
    Vec3 value;      // position (m), Euler angles (degrees), scale, or activation (x > 0.5 is active)

    static auto reflect() {
        return Reflect<AnimationKey>("AnimationKey")
            .field("time", &AnimationKey::time)
            .field("value", &AnimationKey::value);
    }
};

// The keys of one property of the animated object or of an object below it.
struct AnimationTrack {
    enum class Property { LocalPosition, LocalEulerAngles, LocalScale, Active };
    // Between keys: straight, eased in and out (smooth), or held until the next key (step).
    enum class Interpolation { Linear, Smooth, Step };

    std::string path;  // child path from the animated object ("Arm/Gate"); empty: the object itself
    Property property = Property::LocalPosition;
    Interpolation interpolation = Interpolation::Linear;  // activation always steps
    std::vector<AnimationKey> keys;                       // in time order

    // The value at `time`: the first key's before it, the last key's after it.
    Vec3 evaluate(float time) const;

    static auto reflect() {
        return Reflect<AnimationTrack>("AnimationTrack")
            .field("path", &AnimationTrack::path)
            .field("property", &AnimationTrack::property)
            .field("interpolation", &AnimationTrack::interpolation)
            .field("keys", &AnimationTrack::keys);
    }
    friend auto reflectEnum(Property) {
        return Enum<Property>("AnimationProperty")
            .value("LocalPosition", Property::LocalPosition)
            .value("LocalEulerAngles", Property::LocalEulerAngles)
            .value("LocalScale", Property::LocalScale)
            .value("Active", Property::Active);
    }
    friend auto reflectEnum(Interpolation) {
        return Enum<Interpolation>("AnimationInterpolation")
            .value("Linear", Interpolation::Linear)
            .value("Smooth", Interpolation::Smooth)
            .value("Step", Interpolation::Step);
    }
};

// A call made when playback passes a time of the clip.
struct AnimationEvent {
    float time = 0;        // s from the clip's start
    std::string function;  // operation called on every component of the animated object that has it
    Event event;           // bound calls and code listeners

    static auto reflect() {
        return Reflect<AnimationEvent>("AnimationEvent")
            .field("time", &AnimationEvent::time)
            .field("function", &AnimationEvent::function)
            .field("event", &AnimationEvent::event);
    }
};

// What playback does at the end of a clip.
enum class WrapMode {
    Once,          // stops, holding the last pose
    Loop,          // starts over
    PingPong,      // plays backwards to the start, then forwards again
    ClampForever,  // holds the last pose and keeps playing
};

inline auto reflectEnum(WrapMode) {
    return Enum<WrapMode>("WrapMode")
        .value("Once", WrapMode::Once)
        .value("Loop", WrapMode::Loop)
        .value("PingPong", WrapMode::PingPong)
        .value("ClampForever", WrapMode::ClampForever);
}

// A named clip of keyed transform properties and activation, with events. Loaded from JSON under
// assets/animations/ (asset kind "animation") or written inline in a scene.
class AnimationClip : public Asset {
public:
    static constexpr const char* kAssetKind = "animation";

    std::string name;  // played by this name; a file without one takes its file name
    float length = 0;  // s; 0: up to the last key or event
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    float duration() const;
    // Puts every track's value at `time` (seconds into the clip) onto `root` and its children.
    void sample(Object& root, float time) const;

    static auto reflect() {
        return Reflect<AnimationClip>("AnimationClip")
            .field("name", &AnimationClip::name)
            .field("length", &AnimationClip::length)
            .field("wrapMode", &AnimationClip::wrapMode)
            .field("tracks", &AnimationClip::tracks)
            .field("events", &AnimationClip::events);
    }
};

// The clip of that name among a component's default clip, clip files and inline clips (an inline
// clip is copied, so the scene's list may change while it plays); null when none has it.
std::shared_ptr<const AnimationClip> findClip(const std::shared_ptr<AnimationClip>& first,
                                              const std::vector<std::shared_ptr<AnimationClip>>& files,
                                              const std::vector<AnimationClip>& inlined,
                                              const std::string& name);

// Reads a clip file:
//   {"name": "Barrier Open", "length": 1, "wrapMode": "Once" | "Loop" | "PingPong" | "ClampForever",
//    "tracks": [{"path": "Arm", "property": "LocalEulerAngles", "interpolation": "Smooth",
//                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 80]}]}],
//    "events": [{"time": 1, "function": "Opened"}]}
// Events of a file call operations by name on the animated object's components. Null, with the
// path, the JSON path and what was expected in `error`, for a bad file.
std::shared_ptr<AnimationClip> loadAnimationClip(AssetLibrary& from, const std::string& path,
                                                 std::string& error);
std::shared_ptr<AnimationClip> parseAnimationClip(const std::string& text, const std::string& path,
                                                  std::string& error);

}  // namespace platform

/*
 * Evaluates keyed tracks onto objects, finds clips by name and builds clips from JSON. Sampling
 * takes each track in list order, resolves its target, computes a value from the keys and writes
 * one property, so a later track wins over an earlier one on the same property. Loading passes the
 * file's text to the parser, which gives up at the first bad value, with its place in the error
 * text. Evaluation needs keys in time order; the parser enforces this, and clips built another way
 * must keep to it.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/object.h"

namespace platform {

Vec3 AnimationTrack::evaluate(float time) const {
    if (keys.empty()) {
        return {};
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // For a finite time the returns above leave one strictly between the first and last key, so
    // next is neither the beginning nor the end and next - 1 is valid. Among inner keys with equal
    // times the last one wins: with keys at 0, 1, 1 and 2, time 1 gives the second key at 1 as a
    // and the key at 2 as b.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    float span = b.time - a.time;
    // With keys at 1 and 3, time 1.5 gives t = 0.25.
    float t = span > 0 ? (time - a.time) / span : 1.0f;
    // Activation steps whatever the track asks for: a blend from 0 to 1 would cross the 0.5
    // threshold in sample halfway between the keys.
    if (interpolation == Interpolation::Step || property == Property::Active) {
        return t >= 1.0f ? b.value : a.value;
    }
    if (interpolation == Interpolation::Smooth) {
        // The curve is flat at both ends, so motion starts and stops gently: 0.25 becomes 0.15625,
        // and 0.5 stays 0.5.
        t = t * t * (3 - 2 * t);
    }
    return a.value + (b.value - a.value) * t;
}

// Without a positive length the latest key or event sets the end: keys up to 1.5 and an event at 2
// give 2, and an empty clip gives 0. The result is worked out again at each call, so edits to the
// tracks take effect at once.
float AnimationClip::duration() const {
    if (length > 0) {
        return length;
    }
    float end = 0;
    for (const AnimationTrack& track : tracks) {
        for (const AnimationKey& k : track.keys) {
            end = std::max(end, k.time);
        }
    }
    for (const AnimationEvent& e : events) {
        end = std::max(end, e.time);
    }
    return end;
}

void AnimationClip::sample(Object& root, float time) const {
    for (const AnimationTrack& track : tracks) {
        // The target is looked up by path at each sample, so the clip holds no object pointers and
        // can serve several objects. A path that finds nothing skips its track without a log line.
        Object* target = track.path.empty() ? &root : root.find(track.path);
        if (!target || track.keys.empty()) {
            continue;
        }
        Vec3 v = track.evaluate(time);
        switch (track.property) {
            case AnimationTrack::Property::LocalPosition:
                target->setLocalPosition(v);
                break;
            case AnimationTrack::Property::LocalEulerAngles:
                target->setLocalEulerAngles(v);
                break;
            case AnimationTrack::Property::LocalScale:
                target->setLocalScale(v);
                break;
            case AnimationTrack::Property::Active:
                // setActive is called on a change alone, so a held pose does not repeat the call
                // in each frame.
                if (target->activeSelf() != (v.x > 0.5f)) {
                    target->setActive(v.x > 0.5f);
                }
                break;
        }
    }
}

// The first match wins when names repeat, in the order default clip, files, inline clips. Null
// entries are passed over. A default or file clip is shared with the caller, while an inline match
// gives a new object at each call.
std::shared_ptr<const AnimationClip> findClip(const std::shared_ptr<AnimationClip>& first,
                                              const std::vector<std::shared_ptr<AnimationClip>>& files,
                                              const std::vector<AnimationClip>& inlined,
                                              const std::string& name) {
    if (first && first->name == name) {
        return first;
    }
    for (const auto& c : files) {
        if (c && c->name == name) {
            return c;
        }
    }
    for (const AnimationClip& c : inlined) {
        if (c.name == name) {
            // A copy: the scene's list may change while the clip plays.
            return std::make_shared<AnimationClip>(c);
        }
    }
    return nullptr;
}

namespace {

using nlohmann::json;

// Checks and converts JSON values for one clip. It keeps references to the path and the error
// text, so it must not outlive them. Its readers return false once error is filled, and callers
// pass that straight up.
struct ClipReader {
    const std::string& path;
    std::string& error;

    bool fail(const std::string& at, const std::string& expected) {
        error = path + ": " + at + ": expected " + expected;
        return false;
    }

    bool number(const json& v, const std::string& at, float& out) {
        if (!v.is_number()) {
            return fail(at, "a number");
        }
        out = v.get<float>();
        return true;
    }

    // Accepts shorthand: true becomes {1, 0, 0}, which suits activation as that reads x, and the
    // number 2 becomes {2, 2, 2}, which suits a uniform scale.
    bool vec3(const json& v, const std::string& at, Vec3& out) {
        if (v.is_boolean()) {
            out = {v.get<bool>() ? 1.0f : 0.0f, 0, 0};
            return true;
        }
        if (v.is_number()) {
            float f = v.get<float>();
            out = {f, f, f};
            return true;
        }
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            return fail(at, "[x, y, z], a number or a bool");
        }
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return true;
    }

    template <class E>
    bool enumeration(const json& v, const std::string& at, E& out) {
        // The overload is found through the type of the dummy argument, so a file accepts the same
        // names that reflection declares. The names gathered on the way serve the error message if
        // none matches.
        Enum<E> e = reflectEnum(E{});
        std::string names;
        for (auto& [name, value] : e.values_) {
            if (v.is_string() && v.get<std::string>() == name) {
                out = static_cast<E>(value);
                return true;
            }
            names += (names.empty() ? "\"" : ", \"") + name + "\"";
        }
        return fail(at, "one of " + names);
    }

    bool track(const json& v, const std::string& at, AnimationTrack& out) {
        if (!v.is_object()) {
            return fail(at, "a track object");
        }
        if (v.contains("path")) {
            if (!v["path"].is_string()) {
                return fail(at + "/path", "a child path");
            }
            out.path = v["path"].get<std::string>();
        }
        if (!v.contains("property") || !enumeration(v["property"], at + "/property", out.property)) {
            // A bad value has already had its message written by enumeration, so only a missing
            // property needs one here.
            return v.contains("property") ? false : fail(at + "/property", "the animated property");
        }
        if (v.contains("interpolation") &&
            !enumeration(v["interpolation"], at + "/interpolation", out.interpolation)) {
            return false;
        }
        // Missing keys become a JSON null, which then fails the array test with the same message
        // as a wrong type. An empty array passes, and sample skips that track.
        const json& keys = v.contains("keys") ? v["keys"] : json();
        if (!keys.is_array()) {
            return fail(at + "/keys", "an array of {\"time\": s, \"value\": ...}");
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string k = at + "/keys/" + std::to_string(i);
            AnimationKey key;
            if (!keys[i].is_object() || !keys[i].contains("time") || !keys[i].contains("value")) {
                return fail(k, "{\"time\": s, \"value\": ...}");
            }
            if (!number(keys[i]["time"], k + "/time", key.time) ||
                !vec3(keys[i]["value"], k + "/value", key.value)) {
                return false;
            }
            // Equal times are allowed and make the value jump at that moment. A step back in time
            // is refused because evaluate searches the keys by bisection.
            if (!out.keys.empty() && key.time < out.keys.back().time) {
                return fail(k + "/time", "keys in time order");
            }
            out.keys.push_back(key);
        }
        return true;
    }
};

}  // namespace

std::shared_ptr<AnimationClip> parseAnimationClip(const std::string& text, const std::string& path,
                                                  std::string& error) {
    // The last argument turns exceptions off; a syntax error gives a discarded value, which is
    // tested below.
    json doc = json::parse(text, nullptr, false);
    ClipReader r{path, error};
    if (doc.is_discarded() || !doc.is_object()) {
        error = path + ": expected a JSON object of a clip";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    // The stem is the fallback name: a path ending in Open.json gives "Open".
    clip->name = std::filesystem::path(path).stem().string();
    if (doc.contains("name")) {
        if (!doc["name"].is_string()) {
            r.fail("/name", "the clip's name");
            return nullptr;
        }
        clip->name = doc["name"].get<std::string>();
    }
    if (doc.contains("length") && !r.number(doc["length"], "/length", clip->length)) {
        return nullptr;
    }
    if (doc.contains("wrapMode") && !r.enumeration(doc["wrapMode"], "/wrapMode", clip->wrapMode)) {
        return nullptr;
    }
    // Both lists are optional and read as empty when missing, but a value of another type is an
    // error.
    const json tracks = doc.contains("tracks") ? doc["tracks"] : json::array();
    const json events = doc.contains("events") ? doc["events"] : json::array();
    if (!tracks.is_array()) {
        r.fail("/tracks", "an array of tracks");
        return nullptr;
    }
    if (!events.is_array()) {
        r.fail("/events", "an array of events");
        return nullptr;
    }
    for (size_t i = 0; i < tracks.size(); ++i) {
        AnimationTrack t;
        if (!r.track(tracks[i], "/tracks/" + std::to_string(i), t)) {
            return nullptr;
        }
        clip->tracks.push_back(std::move(t));
    }
    // Events may stand in any time order, since the player sorts those that are due.
    for (size_t i = 0; i < events.size(); ++i) {
        std::string at = "/events/" + std::to_string(i);
        const json& e = events[i];
        AnimationEvent ev;
        if (!e.is_object() || !e.contains("time") || !e.contains("function") || !e["function"].is_string()) {
            r.fail(at, "{\"time\": s, \"function\": \"Operation\"}");
            return nullptr;
        }
        if (!r.number(e["time"], at + "/time", ev.time)) {
            return nullptr;
        }
        ev.function = e["function"].get<std::string>();
        clip->events.push_back(std::move(ev));
    }
    return clip;
}

std::shared_ptr<AnimationClip> loadAnimationClip(AssetLibrary& from, const std::string& path,
                                                 std::string& error) {
    std::vector<uint8_t> bytes;
    if (!from.read(path, bytes, error)) {
        return nullptr;
    }
    return parseAnimationClip(std::string(bytes.begin(), bytes.end()), path, error);
}

}  // namespace platform

/*
 * Turns a frame's delta into a stretch of clip time, poses the object at its end and fires the
 * events passed on the way. time_ runs on without wrapping, while localTime_ is that time folded
 * into the clip. Due events are gathered before the first one fires, because a handler may restart
 * or stop this player or destroy the object; serial_ changes on each play and stop so that the
 * firing loop can notice.
 */
#include "platform/anim/clip_player.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace platform {
namespace {

// More passes than this in one step are skipped: a tiny looping clip cannot stall a frame.
constexpr int64_t kMaxPasses = 64;

void fire(const AnimationEvent& e, Object& root) {
    if (!e.function.empty()) {
        bool found = false;
        // The list is read afresh at each turn, as a called method may add or remove components.
        for (size_t i = 0; i < root.components().size(); ++i) {
            Behaviour* c = root.components()[i].get();
            if (!c->destroyed() && c->type() && c->type()->method(e.function)) {
                found = true;
                callMethod(*c, e.function, {});
            }
        }
        if (!found) {
            log::warn("anim", "animation event \"" + e.function +
                                  "\" found no component with that operation on \"" + root.path() + "\"");
        }
    }
    e.event.invoke();
}

}  // namespace

void ClipPlayer::play(std::shared_ptr<const AnimationClip> clip, int64_t frame) {
    clip_ = std::move(clip);
    time_ = 0;
    localTime_ = 0;
    playing_ = clip_ != nullptr;
    // Marks that the start point has not been covered, so the first advance also fires events at
    // time 0.
    fresh_ = true;
    startFrame_ = frame;
    ++serial_;
}

void ClipPlayer::stop() {
    playing_ = false;
    ++serial_;
}

// The window leaves out its start unless includeFrom is set and takes in its end, so an event on a
// boundary fires once: with steps 0 to 0.5 and 0.5 to 1, an event at 0.5 belongs to the first.
void ClipPlayer::collect(const Window& w, std::vector<const AnimationEvent*>& out) const {
    size_t first = out.size();
    for (const AnimationEvent& e : clip_->events) {
        bool in = w.forward ? ((w.includeFrom ? e.time >= w.from : e.time > w.from) && e.time <= w.to)
                            : ((w.includeFrom ? e.time <= w.from : e.time < w.from) && e.time >= w.to);
        if (in) {
            out.push_back(&e);
        }
    }
    // Sorts just what this call added, which keeps earlier passes in front. Events at equal times
    // stay in clip order.
    std::stable_sort(out.begin() + static_cast<long>(first), out.end(),
                     [&](const AnimationEvent* a, const AnimationEvent* b) {
                         return w.forward ? a->time < b->time : a->time > b->time;
                     });
}

void ClipPlayer::advance(Object& root, float dt, int64_t frame) {
    if (!playing_ || !clip_) {
        return;
    }
    // A clip started in this same frame takes a zero step, so its first pose is shown before time
    // moves on.
    double step = frame == startFrame_ ? 0.0 : std::max(0.0f, std::isfinite(dt) ? dt : 0.0f);
    double before = time_;
    double after = time_ + step;
    double length = clip_->duration();
    bool includeStart = fresh_;
    fresh_ = false;
    std::vector<const AnimationEvent*> due;
    bool ends = false;
    WrapMode mode = clip_->wrapMode;
    // A clip without length cannot repeat, and the divisions by length below would fail.
    if (length <= 0 && (mode == WrapMode::Loop || mode == WrapMode::PingPong)) {
        mode = WrapMode::Once;
    }
    if (mode == WrapMode::Once || mode == WrapMode::ClampForever) {
        auto a = static_cast<float>(std::min(before, length));
        auto b = static_cast<float>(std::min(after, length));
        if (includeStart || b > a) {
            collect({a, b, includeStart, true}, due);
        }
        localTime_ = b;
        ends = mode == WrapMode::Once && after >= length;
    } else {
        double period = mode == WrapMode::PingPong ? 2 * length : length;
        auto firstPass = static_cast<int64_t>(std::floor(before / length));
        auto lastPass = static_cast<int64_t>(std::floor(after / length));
        if (lastPass - firstPass > kMaxPasses) {
            // With a length of 0.125 and a step from 0 to 10, lastPass is 80, so firstPass becomes
            // 16 and before becomes 2; events of passes 0 to 15 are dropped.
            firstPass = lastPass - kMaxPasses;
            before = static_cast<double>(firstPass) * length;
            includeStart = true;
        }
        // Splits the step into one window per pass. For a ping-pong of length 2 going from 1.5 to
        // 2.5, pass 0 covers 1.5 to 2 forwards and pass 1 covers 2 back to 1.5.
        for (int64_t k = firstPass; k <= lastPass; ++k) {
            double start = static_cast<double>(k) * length;
            double a = std::max(before, start) - start;
            double b = std::min(after, start + length) - start;
            // A loop's next pass starts at time 0, a new point; a ping-pong turns at a point the
            // previous pass already reached.
            bool include = (includeStart && k == firstPass) || (k > firstPass && mode == WrapMode::Loop);
            if (b < a || (b == a && !include)) {
                continue;
            }
            bool forward = mode == WrapMode::Loop || k % 2 == 0;
            auto fa = static_cast<float>(a);
            auto fb = static_cast<float>(b);
            auto fl = static_cast<float>(length);
            collect(forward ? Window{fa, fb, include, true} : Window{fl - fa, fl - fb, include, false}, due);
        }
        // In that example the period is 4 and m is 2.5, which folds back to 1.5.
        double m = std::fmod(after, period);
        localTime_ = static_cast<float>(m <= length ? m : period - m);
    }
    time_ = after;
    clip_->sample(root, localTime_);
    // Cleared before the events fire, so a clip started by a handler is not switched off again.
    if (ends) {
        playing_ = false;
    }
    Ref<Object> alive(&root);
    uint64_t serial = serial_;
    // due points into this clip's events, and a handler that calls play replaces clip_, so the
    // extra reference keeps them alive.
    std::shared_ptr<const AnimationClip> keep = clip_;
    for (const AnimationEvent* e : due) {
        fire(*e, root);
        if (!alive || root.destroyed() || serial_ != serial) {
            break;
        }
    }
}

}  // namespace platform

#pragma once

#include <cstdint>
#include <exception>
#include <utility>

// The browser build's C++ library still has coroutines under their pre-standard names only.
#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace platform::coro
#else
#include <experimental/coroutine>
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace platform::coro
#endif

namespace platform {

// A resumable routine of a component, written as a C++ coroutine returning Routine:
//   Routine Blink() { while (true) { lamp->setActive(!lamp->activeSelf()); co_await WaitSeconds{0.5f}; } }
//   startRoutine(Blink());
// A started routine runs at once up to its first wait. It may wait seconds of game time
// (standing still at time scale 0), seconds of unscaled time, one frame (which passes at time
// scale 0 too) or another routine to its end.
class Routine {
public:
    enum class WaitKind { None, Seconds, RealSeconds, Frame, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        float seconds = 0;
        coro::coroutine_handle<promise_type> child;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it to its end before the awaiting one goes on.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(Handle parent) noexcept {
        parent.promise().wait = WaitKind::Child;
        parent.promise().child = release();
    }
    void await_resume() const noexcept {}

private:
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

namespace detail {
template <Routine::WaitKind K>
struct Wait {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = K;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of game time.
struct WaitSeconds : detail::Wait<Routine::WaitKind::Seconds> {};
// Waits this many seconds of unscaled time (also while the game is paused).
struct WaitRealSeconds : detail::Wait<Routine::WaitKind::RealSeconds> {};
// Waits until the next frame.
struct WaitFrame : detail::Wait<Routine::WaitKind::Frame> {};

using RoutineId = uint64_t;

}  // namespace platform

// Routine: a C++20 coroutine that a component owns and the frame loop resumes, once per frame at
// most, after the Update hooks. It is how the game and the kits wait:
//
//     engine::Routine Poll() {
//         while (true) {
//             co_await engine::WaitForSeconds{0.1};  // game time
//             Check();
//         }
//     }
//     ...
//     StartRoutine(Poll());
//
// What a routine may wait on:
//   WaitForSeconds{s}    until the game time has moved on by s seconds
//   NextFrame{}          until the next frame
//   WaitUntil{fn}        until fn() is true (tested now, then once per frame)
//   another Routine      started at once; the waiting one goes on when it ends
//   anything with `bool IsDone() const` (a web request, say), like WaitUntil
// A routine is never resumed in the frame in which it began to wait.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct WaitForSeconds {
    double seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

template <class T>
concept Completable = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Seconds, Frame, Condition, Child };

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double resumeAt = 0.0;            // game time, for Seconds
        std::int64_t waitFrame = 0;       // frame in which the wait began
        std::function<bool()> condition;  // for Condition
        Handle child;                     // for Child: owned, destroyed with this frame
        bool failed = false;              // an exception escaped the body

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        struct Awaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitForSeconds wait);
        Awaiter await_transform(NextFrame wait);
        Awaiter await_transform(WaitUntil wait);
        Awaiter await_transform(Routine&& child);
        template <Completable T>
        Awaiter await_transform(const T& thing) {
            return await_transform(
                WaitUntil{[&thing] { return static_cast<bool>(thing.IsDone()); }});
        }

        ~promise_type();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    [[nodiscard]] bool valid() const noexcept { return static_cast<bool>(handle_); }
    [[nodiscard]] bool done() const noexcept { return !handle_ || handle_.done(); }

    /// Runs the body up to its next wait (the frame loop's job; tests may call it).
    void Resume();
    /// Resumes if what the routine waits for has come, given the frame and game time now.
    /// Returns true while the routine has more to run.
    bool Step(std::int64_t frame, double time);

    /// Gives up the coroutine (for a routine that awaits this one and takes it over).
    [[nodiscard]] Handle release() noexcept { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() noexcept;

    Handle handle_;
};

}  // namespace engine

/*
 * Drives coroutines that pause for a frame, game time, a condition or a nested routine. Each
 * await_transform records in the promise what is awaited and the frame it began; Step later checks
 * that record and resumes the coroutine once it is due. A parent's promise owns the handle of its
 * nested routine, and StepHandle and Ready call each other to work down that chain.
 */
#include "engine/Routine.h"

#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

namespace {

// A wait for game time ends within one tick of its mark, so rounding of frame times can never
// push it a whole frame late.
constexpr double kTimeTolerance = 1e-7;

bool Ready(Routine::promise_type& p, std::int64_t frame, double time);

// Runs `handle` on if what it waits for has come. Returns true while it has more to run.
bool StepHandle(Routine::Handle handle, std::int64_t frame, double time) {
    if (!handle || handle.done()) return false;
    if (!Ready(handle.promise(), frame, time)) return true;
    handle.resume();
    return !handle.done();
}

bool Ready(Routine::promise_type& p, std::int64_t frame, double time) {
    // A wait begun in frame 10 cannot end before frame 11 is stepped, even one of zero seconds.
    if (p.waitFrame >= frame && p.waitKind != Routine::WaitKind::None) return false;
    switch (p.waitKind) {
        case Routine::WaitKind::None:
        case Routine::WaitKind::Frame:
            return true;
        case Routine::WaitKind::Seconds:
            return time + kTimeTolerance >= p.resumeAt;
        case Routine::WaitKind::Condition:
            return p.condition && p.condition();
        case Routine::WaitKind::Child:
            // Stepping the parent is what steps the child. Once the child is done its handle is
            // cleared after destruction, so the promise's destructor won't destroy it again, and
            // the parent resumes in this same step.
            if (StepHandle(p.child, frame, time)) return false;
            p.child.destroy();
            p.child = {};
            return true;
    }
    return true;
}

}  // namespace

void Routine::promise_type::unhandled_exception() noexcept {
    failed = true;
    try {
        // Rethrows the exception in flight so the handlers below can tell its type.
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Exception("routine ended by an unknown exception");
    }
}

Routine::promise_type::~promise_type() {
    // The child's promise does the same in turn, so dropping a routine frees the whole chain
    // waiting below it.
    if (child) child.destroy();
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSeconds wait) {
    waitKind = WaitKind::Seconds;
    waitFrame = Time::frameCount();
    resumeAt = Time::time() + wait.seconds;
    return {false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
    waitKind = WaitKind::Frame;
    waitFrame = Time::frameCount();
    return {false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil wait) {
    // A missing or already true condition does not suspend, so no frame is lost.
    if (!wait.condition || wait.condition()) {
        waitKind = WaitKind::None;
        return {true};
    }
    waitKind = WaitKind::Condition;
    waitFrame = Time::frameCount();
    condition = std::move(wait.condition);
    return {false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine&& routine) {
    // Ownership leaves the Routine here, so the handle must be destroyed below or stored as child.
    Handle h = routine.release();
    if (!h) return {true};
    h.resume();  // a nested routine starts at once
    if (h.done()) {
        h.destroy();
        waitKind = WaitKind::None;
        return {true};
    }
    waitKind = WaitKind::Child;
    waitFrame = Time::frameCount();
    child = h;
    return {false};
}

void Routine::Resume() {
    // Unlike Step, this ignores the recorded wait and runs straight on to the next pause.
    if (handle_ && !handle_.done()) handle_.resume();
}

bool Routine::Step(std::int64_t frame, double time) {
    return StepHandle(handle_, frame, time);
}

void Routine::Reset() noexcept {
    if (handle_) {
        handle_.destroy();
        handle_ = {};
    }
}

}  // namespace engine

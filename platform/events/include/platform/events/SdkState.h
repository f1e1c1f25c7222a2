// SdkState: the process-wide state of an SDK stand-in, kept the way the real SDKs keep theirs
// (one per process), with the reset that tests use between runs. Answers that were on their way
// when the state was reset (a simulator load, a deferred event) are dropped: wrap each handler
// that touches the state in `Guarded`.
//
//     struct State { bool initialized = false; };
//     using Sdk = platform::events::SdkState<State>;
//     Sdk::Get().initialized = true;
//     sim.Load(unit, {Sdk::Guarded([](std::uint64_t ad) { ... }), ...});
//     Sdk::Reset();     // the handler above will not run
#pragma once

#include <cstdint>
#include <utility>

#include "platform/events/Event.h"

namespace platform::events {

template <typename State>
class SdkState {
  public:
    [[nodiscard]] static State& Get() {
        static State state;
        return state;
    }

    /// A fresh state; handlers made by Guarded before now do nothing when called.
    static void Reset() {
        ++generation_;
        Get() = State{};
    }

    /// `handler`, called only while no reset has come since it was made.
    template <typename Handler>
    [[nodiscard]] static auto Guarded(Handler handler) {
        return [generation = generation_, handler = std::move(handler)](auto&&... args) {
            if (generation_ == generation) handler(std::forward<decltype(args)>(args)...);
        };
    }

  private:
    static inline std::uint64_t generation_ = 0;
};

/// Removes every handler of each event.
template <typename... Events>
void ClearAll(Events&... events) {
    (events.Clear(), ...);
}

}  // namespace platform::events

// Defer: work that an SDK stand-in hands to the next frame, for answers that a real SDK gives
// later rather than inside the call (an initialisation that completes, a play that has nothing
// to show). The work runs on the main thread, in the order it was deferred, from a component
// on the running engine's surviving object "SdkEventDispatch"; work deferred while the queue
// runs waits for the frame after.
//
//     platform::events::Defer([] { Events::Initialized.Raise(); });
#pragma once

#include <functional>

namespace platform::events {

/// Runs `work` during the running engine's next frame.
void Defer(std::function<void()> work);

}  // namespace platform::events

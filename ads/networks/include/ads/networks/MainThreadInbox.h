// MainThreadInbox: hands an SDK's events from the thread that delivers them to the kit's
// thread. The SDK's handler posts a call; a component on the kit's object runs every posted
// call once per frame, in the order posted. A call bound to an adapter part holds it weakly:
// a part that has gone by then is skipped.
//
//     auto inbox = MainThreadInbox::Create();       // drained on "MobilesAdsManager"
//     ad->OnAdLoaded.Add(inbox->Bind(weakUnit, &Unit::HandleLoaded));
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace MobileAdsSDK {

class MainThreadInbox {
  public:
    /// A new inbox, drained every frame by a component on the kit's object.
    [[nodiscard]] static std::shared_ptr<MainThreadInbox> Create();

    /// Queues `call` for the next drain; any thread.
    void Post(std::function<void()> call);
    /// Runs what is queued, including calls posted while it runs; the kit's thread.
    void Drain();

    /// A handler for an SDK event that posts `handler` on `target` with the event's arguments.
    template <typename T, typename... Args>
    [[nodiscard]] std::function<void(Args...)> Bind(std::weak_ptr<T> target,
                                                    void (T::*handler)(Args...)) {
        std::weak_ptr<MainThreadInbox> self = weak_;
        return [self, target, handler](Args... args) {
            if (auto inbox = self.lock()) {
                inbox->Post([target, handler, args...] {
                    if (auto t = target.lock()) (t.get()->*handler)(args...);
                });
            }
        };
    }

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> calls_;
    std::weak_ptr<MainThreadInbox> weak_;
};

}  // namespace MobileAdsSDK

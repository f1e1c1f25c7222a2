/*
 * Carries calls from other threads to the engine's update loop: Post queues them under a lock, and
 * a component on the kit's object drains the queue every frame.
 */
#include "ads/networks/MainThreadInbox.h"

#include "ads/core/BaseMobileAdsSDKManager.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace MobileAdsSDK {

namespace {

// Drains its inbox once per frame. It keeps the inbox alive; handlers on other threads hold
// it only weakly.
class InboxPump : public engine::Component {
  public:
    explicit InboxPump(std::shared_ptr<MainThreadInbox> inbox) : inbox_(std::move(inbox)) {}
    void Update() override { inbox_->Drain(); }

  private:
    std::shared_ptr<MainThreadInbox> inbox_;
};

}  // namespace

std::shared_ptr<MainThreadInbox> MainThreadInbox::Create() {
    auto inbox = std::make_shared<MainThreadInbox>();
    // Set after construction, because an object cannot know its owning shared pointer while it is
    // being built.
    inbox->weak_ = inbox;
    BaseMobileAdsSDKManager::Instance().gameObject().AddComponent<InboxPump>(inbox);
    return inbox;
}

void MainThreadInbox::Post(std::function<void()> call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

void MainThreadInbox::Drain() {
    std::vector<std::function<void()>> batch;
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (calls_.empty()) return;
            // Taking the whole batch under the lock and running it outside lets a call use Post
            // without deadlocking. The loop then picks up what was posted meanwhile, in the same
            // drain.
            batch.swap(calls_);
        }
        for (std::function<void()>& call : batch)
            call();
        batch.clear();
    }
}

}  // namespace MobileAdsSDK

// CallbackSlot: an adapter's pending callback of one kind (the close callback of the ad on
// screen, or its reward callback), also open to subscribers. A show sets the slot outright; the
// event that uses it takes everything in it, calls it and leaves the slot empty. Add and
// Remove replace the slot's list with a compare-and-swap loop, so they may come from any
// thread while the adapter's own thread sets or takes it.
//
//     CallbackSlot<AdsEventHandler> close;
//     close.Set(callback);        // ShowInter
//     close.Invoke(true);         // the close event: callback(true), once
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace MobileAdsSDK {

template <typename Handler>
class CallbackSlot {
  public:
    /// Names a subscription for Remove.
    using Token = std::uint64_t;

    /// Adds `handler` after those in the slot.
    Token Add(Handler handler) {
        const Token token = nextToken_.fetch_add(1);
        Update([&](List& list) { list.emplace_back(token, handler); });
        return token;
    }
    /// Removes the subscription `token`; unknown tokens are ignored.
    void Remove(Token token) {
        Update([&](List& list) {
            std::erase_if(list, [token](const Entry& e) { return e.first == token; });
        });
    }
    /// Replaces whatever is in the slot by `handler` (nothing for an empty one).
    void Set(Handler handler) {
        auto list = std::make_shared<List>();
        if (handler) list->emplace_back(nextToken_.fetch_add(1), std::move(handler));
        list_.store(std::move(list));
    }
    /// Whether a call is pending.
    [[nodiscard]] bool Pending() const {
        std::shared_ptr<const List> list = list_.load();
        return list && !list->empty();
    }
    /// Empties the slot, then calls what was in it with `args`. False when it was empty.
    template <typename... Args>
    bool Invoke(Args&&... args) {
        std::shared_ptr<const List> list = list_.exchange(nullptr);
        if (!list || list->empty()) return false;
        for (const Entry& entry : *list)
            if (entry.second) entry.second(args...);
        return true;
    }

  private:
    using Entry = std::pair<Token, Handler>;
    using List = std::vector<Entry>;

    template <typename Change>
    void Update(Change change) {
        std::shared_ptr<const List> seen = list_.load();
        while (true) {
            auto next = seen ? std::make_shared<List>(*seen) : std::make_shared<List>();
            change(*next);
            std::shared_ptr<const List> replacement = std::move(next);
            if (list_.compare_exchange_weak(seen, replacement)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<Token> nextToken_{1};
};

}  // namespace MobileAdsSDK

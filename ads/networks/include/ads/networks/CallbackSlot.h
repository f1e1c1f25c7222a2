// CallbackSlot: the pending callback of an adapter (the close callback of the ad being shown, or
// the reward callback of the video being shown). A show puts its caller's callback in,
// replacing whatever was there; the SDK event that ends the show takes it out and calls it, so
// each callback is called at most once. The slot is also a subscribable event: handlers added
// beside the show's callback are called with it and dropped with it.
//
//     CallbackSlot<AdsEventHandler> adsEventHandler;
//     adsEventHandler.Set(callback);   // ShowInter
//     adsEventHandler.Fire(true);      // the SDK's close event: callback(true), slot empty
//
// Add and Remove swap the whole list with a compare-and-swap loop, so they are safe from any
// thread; Set, Take and Fire are whole-list exchanges. The list is taken out before any
// handler runs, so a handler may start the next show and fill the slot again.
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
    using Token = std::uint64_t;

    CallbackSlot() = default;
    CallbackSlot(const CallbackSlot&) = delete;
    CallbackSlot& operator=(const CallbackSlot&) = delete;

    /// Replaces the slot's content by `handler` alone (nothing when it is empty).
    void Set(Handler handler) {
        list_.store(handler ? std::make_shared<const List>(List{Entry{NextToken(), handler}})
                            : nullptr);
    }

    /// Subscribes `handler` beside what the slot holds; the token removes it again.
    Token Add(Handler handler) {
        const Token token = NextToken();
        std::shared_ptr<const List> seen = list_.load();
        std::shared_ptr<const List> next;
        do {
            List entries = seen ? *seen : List{};
            entries.push_back(Entry{token, handler});
            next = std::make_shared<const List>(std::move(entries));
        } while (!list_.compare_exchange_weak(seen, next));
        return token;
    }

    /// Unsubscribes the handler of `token`; harmless when it has been called or replaced.
    void Remove(Token token) {
        std::shared_ptr<const List> seen = list_.load();
        std::shared_ptr<const List> next;
        do {
            if (!seen) return;
            List entries;
            for (const Entry& entry : *seen) {
                if (entry.token != token) entries.push_back(entry);
            }
            if (entries.size() == seen->size()) return;
            next = entries.empty() ? nullptr : std::make_shared<const List>(std::move(entries));
        } while (!list_.compare_exchange_weak(seen, next));
    }

    /// Empties the slot and calls what it held with `args`; false when it held nothing.
    template <typename... Args>
    bool Fire(const Args&... args) {
        const std::shared_ptr<const List> taken = list_.exchange(nullptr);
        if (!taken) return false;
        for (const Entry& entry : *taken)
            entry.handler(args...);
        return true;
    }

    /// Empties the slot without calling anything.
    void Clear() { list_.store(nullptr); }

    [[nodiscard]] bool Empty() const { return list_.load() == nullptr; }

  private:
    struct Entry {
        Token token;
        Handler handler;
    };
    using List = std::vector<Entry>;

    Token NextToken() { return nextToken_.fetch_add(1, std::memory_order_relaxed); }

    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<Token> nextToken_{1};
};

}  // namespace MobileAdsSDK

// Event: a process-wide SDK event that any number of handlers subscribe to, the way the
// ironSource, Vungle and AdColony SDKs deliver everything they report. A subscription is an
// object: while it lives its handler is called, and destroying it (or `Clear()`, which a
// stand-in's reset uses between tests) removes the handler, so an adapter that goes away is
// never called back.
//
//     platform::events::Event<bool> availabilityChanged;
//     auto sub = availabilityChanged.Subscribe([](bool available) { ... });
//     availabilityChanged.Raise(true);
//
// Raise calls the handlers in the order they subscribed, on the calling thread (the main
// thread: the SDKs raise from their per-frame pump). A handler may subscribe or unsubscribe
// others while it runs: one added during a raise is first called by the next raise, and one
// removed is not called again, not even later in the same raise.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::events {

/// Keeps one handler subscribed while it lives.
class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> remove) : remove_(std::move(remove)) {}
    Subscription(Subscription&& other) noexcept : remove_(std::exchange(other.remove_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            remove_ = std::exchange(other.remove_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    /// Removes the handler now; harmless when it is gone already.
    void Reset() {
        if (auto remove = std::exchange(remove_, {})) remove();
    }

  private:
    std::function<void()> remove_;
};

template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Subscribes `handler` for as long as the returned subscription lives (or until Clear).
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{std::move(handler), true});
        state_->entries.push_back(entry);
        // The subscription may outlive this event's list (a reset in between): it holds the
        // list weakly and only its own entry strongly.
        std::weak_ptr<State> state = state_;
        return Subscription([state, entry] {
            entry->live = false;
            if (auto s = state.lock()) std::erase(s->entries, entry);
        });
    }

    /// Calls every handler subscribed now that is still subscribed when its turn comes.
    void Raise(Args... args) const {
        const std::vector<std::shared_ptr<Entry>> snapshot = state_->entries;
        for (const auto& entry : snapshot) {
            if (entry->live) entry->handler(args...);
        }
    }

    /// Removes every handler; their subscriptions become empty.
    void Clear() {
        for (const auto& entry : state_->entries)
            entry->live = false;
        state_->entries.clear();
    }

    [[nodiscard]] std::size_t HandlerCount() const { return state_->entries.size(); }

  private:
    struct Entry {
        Handler handler;
        bool live;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace platform::events

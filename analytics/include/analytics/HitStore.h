// HitStore: the durable queue's rows in an SQLite file of their own (`analytics.sqlite` in the
// data folder), oldest first. A hit is written (one INSERT, committed) before anything tries
// to send it and removed once the collector has taken it, so hits outlive restarts and kills.
//
//     auto store = AnalyticsSDK::HitStore::Open(dataDir / "analytics.sqlite", limits);
//     store->Add(timeMicros, event.Serialize());
//     for (const auto& hit : store->Oldest(20)) ...
//     store->Remove(ids);
//
// The store is bounded by a count and by the bytes of its payloads: an Add that would go over
// either removes the oldest rows first, and they are counted (`evicted`). One store owns the
// file while it is open, through an advisory lock on `<file>.lock` beside it. The WAL is
// checkpointed off the caller's thread: once it passes 1000 pages a thread of the store copies
// it back into the file (a PASSIVE checkpoint, which never blocks a write), so the checkpoint's
// fsync is not paid by Add; writes that keep outrunning it checkpoint themselves at 8000 pages.
// A corrupt file is logged, moved aside as `<file>.corrupt-<UTC time>` for inspection, and a
// fresh one started; a file held by another store, or one that cannot be opened for a reason
// not its own (no permission, a full disk), is left as it is and the hits are kept in memory,
// logged, so the game still runs. An empty path keeps the store in memory. Main thread only
// (the checkpointer thread is the store's own).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace AnalyticsSDK {

struct HitStoreLimits {
    /// Rows kept at most.
    std::size_t maxHits = 2000;
    /// Payload bytes kept at most.
    std::size_t maxBytes = 2u << 20;
};

struct StoredHit {
    std::int64_t id = 0;
    /// When the hit was made, UTC microseconds since 1970.
    std::int64_t timeMicros = 0;
    std::string payload;
};

class HitStore {
  public:
    [[nodiscard]] static std::unique_ptr<HitStore> Open(const std::filesystem::path& file,
                                                        HitStoreLimits limits = {});
    HitStore(const HitStore&) = delete;
    HitStore& operator=(const HitStore&) = delete;
    ~HitStore();

    /// Writes a hit, first removing the oldest rows the bounds need; false (logged) when the
    /// write failed or the payload alone is over the byte bound.
    bool Add(std::int64_t timeMicros, std::string_view payload);
    /// The oldest `count` hits, oldest first.
    [[nodiscard]] std::vector<StoredHit> Oldest(std::size_t count);
    /// Removes these rows in one commit.
    void Remove(std::span<const std::int64_t> ids);
    /// Removes every hit made before `cutoffMicros`; how many went.
    std::size_t RemoveOlderThan(std::int64_t cutoffMicros);

    [[nodiscard]] std::size_t count() const;
    [[nodiscard]] std::size_t bytes() const;
    /// Rows removed by the bounds since the store was opened.
    [[nodiscard]] std::size_t evicted() const;
    /// The file in use; empty while the store is in memory.
    [[nodiscard]] const std::filesystem::path& file() const;
    /// Waits at most `timeout` for the checkpointer to have no checkpoint wanted or running;
    /// whether it is idle.
    bool WaitForCheckpoints(std::chrono::milliseconds timeout);

  private:
    HitStore();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace AnalyticsSDK

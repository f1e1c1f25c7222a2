// LogQueue: posts measurement-protocol hits and keeps those whose request failed, resending
// them frame after frame until a send succeeds. It is a component on the object "Universal
// Analytics Queuer", which the client makes on first use and which is not kept across scene
// loads: the queue lives in memory only, and a scene change or the end of the process loses
// what it holds.
//
// One post (`PostQueued`): send, wait for the answer, note the frame, wait one more frame; a
// request that ended in any error (no answer, or an HTTP status of 400 or more) is queued with
// that frame and the time of its first hand-over. Each frame (`Update`) resends one batch: the
// oldest entry and every entry after it whose request failed in the same frame. A resent hit
// carries "qt", the whole seconds it has waited since it was first handed over, times 1000.
// No back-off and no limit on attempts. Debug lines follow the client's `IsLogger` switch.
#pragma once

#include <cstdint>
#include <list>

#include "analytics/AnalyticData.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace AnalyticsSDK {

class LogQueue : public engine::Component {
  public:
    /// The name of the queue's object.
    static inline const char* const OBJECT_NAME = "Universal Analytics Queuer";

    /// One queued hit.
    struct Log {
        AnalyticData postData;
        /// Frame number at which its failed request completed.
        std::int32_t frame = 0;
        /// Seconds since the application started when the hit was first handed over.
        float time = 0.0f;
    };

    /// Hits whose last send failed, oldest first.
    std::list<Log> queue;

    /// Posts `data` now, first handed over at the current seconds since start.
    void SendData(AnalyticData data);
    /// Posts `data` once and queues it on failure, with `time` as its first hand-over.
    engine::Routine PostQueued(AnalyticData data, float time);
    /// Appends a hit at the end of the queue.
    void Enqueue(AnalyticData data, std::int32_t frame, float time);

    /// Resends the oldest batch.
    void Update() override;
};

}  // namespace AnalyticsSDK

/*
 * Posts each hit as a web request in a routine of its own and keeps the failed ones in a queue.
 * Update takes the queue's front batch and posts it again through the same routine, so a hit
 * circles between the two until a post succeeds.
 */
#include "analytics/LogQueue.h"

#include <cmath>

#include "AnalyticsLog.h"
#include "analytics/GoogleAnalytics.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"

namespace AnalyticsSDK {

void LogQueue::SendData(AnalyticData data) {
    StartRoutine(
        PostQueued(std::move(data), static_cast<float>(engine::Time::realtimeSinceStartup())));
}

engine::Routine LogQueue::PostQueued(AnalyticData data, float time) {
    auto request = engine::WebRequest::Post(GoogleAnalytics::UA_COLLECT_URL, data.GetWWForm());
    request.Send();
    co_await request;
    // Taken before the extra frame's wait, so posts that finish in the same frame carry the same
    // number and form one batch in Update.
    const auto frame = static_cast<std::int32_t>(engine::Time::frameCount());
    co_await engine::NextFrame{};
    if (request.result() != engine::WebResult::Success) {
        analytics_log::Debug("UA: WWW request failed, queueing log.");
        Enqueue(std::move(data), frame, time);
    }
}

void LogQueue::Enqueue(AnalyticData data, std::int32_t frame, float time) {
    Log entry;
    entry.postData = std::move(data);
    entry.frame = frame;
    entry.time = time;
    queue.push_back(std::move(entry));
}

void LogQueue::Update() {
    if (queue.empty()) return;
    const std::int32_t batchFrame = queue.front().frame;
    analytics_log::Debug("UA: Sending queued messages.");
    const auto now = static_cast<float>(engine::Time::realtimeSinceStartup());
    while (!queue.empty() && queue.front().frame == batchFrame) {
        Log entry = std::move(queue.front());
        queue.pop_front();
        // Whole seconds only: the wait moves in steps of 1000 ms.
        const auto waited = static_cast<int>(std::trunc(now - entry.time));
        entry.postData.AddField("qt", waited * 1000);
        // The first send's time goes along, so after another failure the wait still counts from
        // SendData: sent at 10.2 s, retried at 13.9 s gives 3000.
        StartRoutine(PostQueued(std::move(entry.postData), entry.time));
    }
}

}  // namespace AnalyticsSDK

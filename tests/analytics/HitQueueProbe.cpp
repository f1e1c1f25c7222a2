// analytics_hit_probe: a small program of the analytics kit alone that the kill tests start
// and kill. It opens the durable queue on a store file, tracks hits if asked, then sends until
// the store is empty, on a headless engine whose frames run unpaced.
//
//     analytics_hit_probe STORE COLLECTOR_BATCH_URL [--track N] [--die-after-track]
//                         [--die-at-stage K] [--hits-per-request N]
//
// --die-after-track kills the process with SIGKILL as soon as the hits are written;
// --die-at-stage K kills it at the K-th moment of its sends (posted, answered, removed: three a
// request), so a test can kill it anywhere in its send loop. Exit code 0 once everything left.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "analytics/HitQueue.h"
#include "analytics/MeasurementV1Sender.h"
#include "engine/DeviceProfile.h"
#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"
#include "engine/WebRequest.h"

namespace {

using AnalyticsSDK::HitQueue;

// The v1 sender with fewer hits a request, so that a kill test can bound its duplicates by
// the hit.
class NarrowSender final : public AnalyticsSDK::HitSender {
  public:
    NarrowSender(std::string url, std::size_t hitsPerRequest)
        : inner_(std::move(url), "UA-1-1"), hitsPerRequest_(hitsPerRequest) {}
    const char* name() const override { return inner_.name(); }
    std::size_t maxHitsPerRequest() const override { return hitsPerRequest_; }
    std::size_t HitBytes(const AnalyticsSDK::QueuedHit& hit,
                         const AnalyticsSDK::SendContext& context) const override {
        return inner_.HitBytes(hit, context);
    }
    AnalyticsSDK::SenderRequest Make(std::span<const AnalyticsSDK::QueuedHit> hits,
                                     const AnalyticsSDK::SendContext& context) const override {
        return inner_.Make(hits.first(std::min(hits.size(), hitsPerRequest_)), context);
    }

  private:
    AnalyticsSDK::MeasurementV1Sender inner_;
    std::size_t hitsPerRequest_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: analytics_hit_probe STORE URL [options]\n";
        return 2;
    }
    const std::string store = argv[1];
    const std::string url = argv[2];
    int track = 0;
    bool dieAfterTrack = false;
    int dieAtStage = 0;
    std::size_t hitsPerRequest = AnalyticsSDK::MeasurementV1Sender::kMaxHits;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--track" && hasValue) {
            track = std::atoi(argv[++i]);
        } else if (arg == "--die-after-track") {
            dieAfterTrack = true;
        } else if (arg == "--die-at-stage" && hasValue) {
            dieAtStage = std::atoi(argv[++i]);
        } else if (arg == "--hits-per-request" && hasValue) {
            hitsPerRequest = static_cast<std::size_t>(std::atoi(argv[++i]));
        } else {
            std::cerr << "unknown option " << arg << "\n";
            return 2;
        }
    }

    auto device = engine::DeviceProfile::Load(PARKING_PROBE_ASSETS_DIR, "android-phone");
    if (!device) {
        std::cerr << device.error() << "\n";
        return 2;
    }
    auto clock = std::make_shared<engine::ManualClock>();
    engine::EngineOptions options;
    options.assetsDir = PARKING_PROBE_ASSETS_DIR;
    options.device = std::move(device).value();
    options.clock = clock;
    engine::Engine game(std::move(options));
    engine::HeadlessRunner runner(game, clock);

    HitQueue& queue =
        HitQueue::Start({.file = store,
                         .sender = std::make_shared<NarrowSender>(url, hitsPerRequest),
                         .consent = {.analytics = AnalyticsSDK::ConsentStatus::Granted}});
    const int first = static_cast<int>(queue.store().count());
    for (int i = 0; i < track; ++i)
        HitQueue::Track({"probe", {{"label", "n" + std::to_string(first + i)}}});
    if (dieAfterTrack) raise(SIGKILL);
    int stages = 0;
    queue.stageObserver = [&](HitQueue::SendStage) {
        if (++stages == dieAtStage) raise(SIGKILL);
    };
    for (int frame = 0; frame < 100'000; ++frame) {
        if (queue.store().count() == 0 && !queue.sending()) {
            std::cout << "sent " << queue.counts().sent << "\n";
            return 0;
        }
        runner.Step();
        if (queue.sending()) game.web().WaitForActivity(std::chrono::milliseconds(5));
    }
    std::cerr << "the store did not empty\n";
    return 1;
}

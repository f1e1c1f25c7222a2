/*
 * Keeps analytics events in a store and sends them in batches through the configured sender. Track
 * checks an event and writes it to the store, and Update later reads the oldest hits, has the
 * sender build a request and starts Send. Rows that were sent leave the store only after the
 * collector has answered, so a failed request is tried again with the hits still there. Start must
 * run before the static methods have any effect, and one request at a time is under way.
 */
#include "analytics/HitQueue.h"

#include <ctime>
#include <random>
#include <utility>

#include "AnalyticsText.h"
#include "EventRules.h"
#include "RetrySchedule.h"
#include "analytics/GoogleAnalytics.h"
#include "analytics/MeasurementV1Sender.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"

namespace AnalyticsSDK {

namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// A send that hangs is given up after this long, and counts as a failure.
constexpr int kRequestTimeoutSeconds = 30;

engine::ComponentRef<HitQueue>& Running() {
    static engine::ComponentRef<HitQueue> queue;
    return queue;
}

void Info(const std::string& line) {
    engine::Log::Info("analytics: " + line);
}
void Warn(const std::string& line) {
    engine::Log::Warning("analytics: " + line);
}

// Gives "1 hit", but "0 hits" and "2 hits".
std::string Hits(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " hit" : " hits");
}

std::string VersionPrefix(const engine::Application& app) {
    switch (app.platform()) {
        case engine::RuntimePlatform::Android:
            return "Android-";
        case engine::RuntimePlatform::IPhonePlayer:
            return "IOS-";
        default:
            return "unknown-";
    }
}

}  // namespace

HitQueue& HitQueue::Start(HitQueueConfig config) {
    engine::World& world = engine::Engine::Current().world();
    // A second Start replaces the running queue, so the old object goes before the new one is
    // made.
    if (HitQueue* old = Running().get()) world.Destroy(old->gameObject());
    engine::Object& object = world.CreateObject(OBJECT_NAME);
    world.DontDestroyOnLoad(object);
    HitQueue& queue = object.AddComponent<HitQueue>();
    engine::Application& app = engine::Engine::Current().application();
    // Empty settings are filled from the application; values given by the caller are kept.
    if (config.clientId.empty()) config.clientId = app.deviceUniqueIdentifier();
    if (config.appName.empty()) config.appName = app.productName();
    if (config.appVersion.empty()) config.appVersion = VersionPrefix(app) + app.version();
    // A seed of 0 means "choose one at random"; any other value is used as it is, which makes the
    // seed repeatable.
    const std::uint32_t seed = config.jitterSeed != 0 ? config.jitterSeed : std::random_device{}();
    queue.retry_ = std::make_unique<RetrySchedule>(seed);
    // Has to come before the move below, which takes the file name and limits out of config.
    queue.store_ = HitStore::Open(config.file, config.limits);
    queue.config_ = std::move(config);
    Running() = &queue;
    Info("the hit queue holds " + Hits(queue.store_->count()) + " (" +
         (queue.config_.sender ? std::string(queue.config_.sender->name()) + " sender"
                               : std::string("no sender")) +
         ", consent " + ConsentStatusName(queue.config_.consent.analytics) + ")");
    return queue;
}

// Gives null for a queue that is missing or being destroyed. The static methods then do nothing,
// and Track returns false.
HitQueue* HitQueue::Current() {
    HitQueue* queue = Running().get();
    return queue && !queue->gameObject().beingDestroyed() ? queue : nullptr;
}

// Defined here, where RetrySchedule.h is included, because destroying retry_ needs the complete
// type.
HitQueue::~HitQueue() = default;

std::int64_t HitQueue::NowMicros() {
    // The engine's local clock, taken back to UTC by the machine's offset, read again when the
    // machine's second changes (a zone's offset moves on whole seconds).
    static std::time_t offsetSecond = -1;
    static std::int64_t offsetTicks = 0;
    if (const std::time_t second = std::time(nullptr); second != offsetSecond) {
        std::tm local{};
        localtime_r(&second, &local);
        offsetTicks = static_cast<std::int64_t>(local.tm_gmtoff) * engine::kTicksPerSecond;
        offsetSecond = second;
    }
    // A tick is 100 ns, so dividing by 10 gives microseconds. At UTC+2 the offset is 7200 seconds,
    // and 72,000,000,000 ticks are taken off.
    return (engine::Time::LocalNowTicks() - kUnixEpochTicks - offsetTicks) / 10;
}

// Copies the present settings. The user id, properties and consent therefore apply as they are
// when a request is built, also to hits tracked before they changed.
SendContext HitQueue::Context() const {
    SendContext context;
    context.nowMicros = NowMicros();
    context.clientId = config_.clientId;
    context.userId = userId_;
    context.appName = config_.appName;
    context.appVersion = config_.appVersion;
    context.consent = config_.consent;
    context.userProperties = userProperties_;
    return context;
}

bool HitQueue::Track(HitEvent event) {
    HitQueue* queue = Current();
    if (!queue) return false;
    Counts& counts = queue->counts_;
    // Only Denied turns an event away. With any other status it is stored, and Update holds it
    // until consent is Granted.
    if (queue->config_.consent.analytics == ConsentStatus::Denied) {
        ++counts.withoutConsent;
        return false;
    }
    if (const std::string problem = event_rules::Problem(event); !problem.empty()) {
        ++counts.invalid;
        Warn("an event is refused: " + problem);
        return false;
    }
    // The time is taken when the event is tracked, so a hit that waits in the store keeps its real
    // moment.
    QueuedHit hit{NowMicros(), std::move(event)};
    std::string payload = hit.event.Serialize();
    // Written out, a hit is at most its texts percent-encoded (three bytes each) beside the
    // common fields: only one that might be over the bound is written out to be measured.
    const std::size_t bound =
        3 * (payload.size() + queue->config_.clientId.size() + queue->config_.appName.size() +
             queue->config_.appVersion.size() + queue->userId_.size()) +
        256;
    // With 500 bytes of text the bound is 3 * 500 + 256 = 1756 and nothing is measured. With 3000
    // bytes it is 9256, over 8192, so the sender works out the real size.
    if (queue->config_.sender && bound > MeasurementV1Sender::kMaxHitBytes) {
        const std::size_t bytes = queue->config_.sender->HitBytes(hit, queue->Context());
        if (bytes > MeasurementV1Sender::kMaxHitBytes) {
            ++counts.tooLarge;
            Warn("the event \"" + hit.event.name + "\" is refused: " + std::to_string(bytes) +
                 " bytes, over the 8192 a hit may have");
            return false;
        }
    }
    // The store's count is a running total, so the difference around Add is what this one event
    // pushed out.
    const std::size_t evictedBefore = queue->store_->evicted();
    if (!queue->store_->Add(hit.timeMicros, payload)) return false;
    ++counts.tracked;
    if (const std::size_t evicted = queue->store_->evicted() - evictedBefore; evicted > 0) {
        counts.evicted += evicted;
        Warn("the hit queue is full: the oldest " + Hits(evicted) + " dropped (" +
             std::to_string(counts.evicted) + " so far)");
    }
    return true;
}

void HitQueue::SetConsent(AnalyticsConsent consent) {
    if (HitQueue* queue = Current()) {
        if (consent.analytics != queue->config_.consent.analytics)
            Info(std::string("analytics consent ") + ConsentStatusName(consent.analytics));
        // Stored hits are not removed by a change of consent; the new status decides at the next
        // Update whether they may go out.
        queue->config_.consent = consent;
    }
}

void HitQueue::SetUserId(std::string userId) {
    if (HitQueue* queue = Current()) queue->userId_ = std::move(userId);
}

void HitQueue::SetUserProperty(std::string name, std::string value) {
    HitQueue* queue = Current();
    if (!queue) return;
    if (const std::string problem = event_rules::UserPropertyProblem(name); !problem.empty()) {
        Warn("a user property is refused: " + problem);
        return;
    }
    // An overlong value is shortened, whereas a bad name is refused above.
    value = text::FirstCharacters(value, event_rules::kMaxUserPropertyValueCharacters);
    // An existing name gets the new value in its old place, so each name occurs once in the list.
    for (auto& [n, v] : queue->userProperties_) {
        if (n == name) {
            v = std::move(value);
            return;
        }
    }
    queue->userProperties_.emplace_back(std::move(name), std::move(value));
}

// Runs the cheap tests first and reads the store only when a request could really start.
void HitQueue::Update() {
    if (inFlight_ || !config_.sender || !online_ || !store_) return;
    if (config_.consent.analytics != ConsentStatus::Granted) return;
    // Allows one request per frame, even if the previous one was answered within the same frame.
    if (engine::Time::frameCount() == lastSendFrame_) return;
    if (engine::Time::time() < retryAt_ || store_->count() == 0) return;

    const SendContext context = Context();
    // Needs 64 bits: 14400 seconds are 14,400,000,000 microseconds. Old hits are removed before
    // the batch is read, so none of them gets into the request.
    const auto maxAgeMicros = static_cast<std::int64_t>(config_.maxAgeSeconds * 1e6);
    if (const std::size_t expired = store_->RemoveOlderThan(context.nowMicros - maxAgeMicros);
        expired > 0) {
        counts_.expired += expired;
        Warn(Hits(expired) + " older than four hours dropped unsent");
    }
    std::vector<std::int64_t> ids;
    std::vector<QueuedHit> hits;
    std::vector<std::int64_t> damaged;
    // ids and hits are filled in step, so the same position means the same hit in both.
    for (StoredHit& stored : store_->Oldest(config_.sender->maxHitsPerRequest())) {
        if (auto event = HitEvent::Parse(stored.payload)) {
            ids.push_back(stored.id);
            hits.push_back({stored.timeMicros, std::move(*event)});
        } else {
            damaged.push_back(stored.id);
        }
    }
    if (!damaged.empty()) {
        Warn(Hits(damaged.size()) + " of the store could not be read and are dropped");
        // Left in place, unreadable rows would come back as the oldest on each pass and take up
        // the batch.
        store_->Remove(damaged);
    }
    if (hits.empty()) return;
    SenderRequest request = config_.sender->Make(hits, context);
    // The sender may take fewer hits than offered, counted from the front. If 20 were read and 12
    // fit, 12 ids go along and the other 8 stay stored for a later request. The count must not
    // exceed the number offered.
    ids.resize(request.hits);
    if (ids.empty()) return;
    StartRoutine(Send(std::move(ids), std::move(request)));
}

engine::Routine HitQueue::Send(std::vector<std::int64_t> ids, SenderRequest request) {
    inFlight_ = true;
    lastSendFrame_ = engine::Time::frameCount();
    auto post = engine::WebRequest::PostBody(std::move(request.url), std::move(request.body),
                                             request.contentType);
    post.SetTimeout(kRequestTimeoutSeconds);
    post.Send();
    Observe(SendStage::Posted);
    // Events can still be tracked during this wait; they are not among ids, so the outcome below
    // does not touch them.
    co_await post;
    Observe(SendStage::Answered);
    const long status = post.responseCode();
    config_.sender->Heard(status, post.text());
    // The answer decides what becomes of the rows: success removes them and resets the retry
    // waits.
    if (status >= 200 && status < 300) {
        store_->Remove(ids);
        counts_.sent += ids.size();
        retry_->Reset();
        Observe(SendStage::Removed);
    } else if (status >= 400 && status < 500 && status != 429) {
        // Sending the same content again would meet the same refusal, and keeping it would hold up
        // the hits behind it. Status 429 is excluded because it asks for a later try.
        store_->Remove(ids);
        counts_.rejected += ids.size();
        Warn("the collector refused " + Hits(ids.size()) + " (" + post.statusLine() +
             "); they are dropped, not retried");
    } else {
        // Covers 429, server errors and no answer at all, where the status is 0. The rows stay
        // stored, and Update waits until retryAt_ has passed.
        ++counts_.failedRequests;
        const double wait = retry_->NextWait();
        retryAt_ = engine::Time::time() + wait;
        const std::string why = status == 0 ? post.error() : post.statusLine();
        Info("sending " + Hits(ids.size()) + " failed (" + why + "); " + Hits(store_->count()) +
             " wait, next try in " + std::to_string(wait) + " s");
    }
    // Cleared last, after the rows are dealt with, so Update cannot pick up the same hits a second
    // time.
    inFlight_ = false;
}

}  // namespace AnalyticsSDK

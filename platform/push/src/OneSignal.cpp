/*
 * Holds opened notifications in a queue until there is both an ended initialisation and a handler,
 * then hands them over together in a later frame. SimulateOpened and EndInit can each supply the
 * missing part, so both end in ScheduleHandOver, which asks for at most one hand-over at a time.
 * HandOver checks the conditions again when it runs, because another initialisation may have come
 * between.
 */
#include "platform/push/OneSignal.h"

#include <cctype>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "platform/events/Defer.h"
#include "platform/events/SdkState.h"

namespace platform::push {

namespace {

constexpr const char* kTag = "OneSignal";

struct State {
    std::string appId;
    bool initialized = false;
    int initCount = 0;
    NotificationOpened opened;
    std::vector<OSNotificationOpenedResult> pending;
    bool handOverDue = false;  // a next-frame hand-over has been asked for
    int delivered = 0;
};
using Sdk = events::SdkState<State>;

void HandOver() {
    State& s = Sdk::Get();
    // Cleared before the handler runs, so a notification opened from inside it can ask for a
    // hand-over of its own.
    s.handOverDue = false;
    // The queue is left as it is here: an EndInit without a handler may have replaced the earlier
    // one, and the notifications wait for the next that brings one.
    if (!s.initialized || !s.opened) return;
    // Emptying the queue first means each notification is handed over once, and the handler can
    // add to `pending` without disturbing this loop.
    const std::vector<OSNotificationOpenedResult> due = std::exchange(s.pending, {});
    // The handler may start the service again (and replace itself): this hand-over keeps the
    // one it began with.
    const NotificationOpened opened = s.opened;
    for (const OSNotificationOpenedResult& result : due) {
        // Counted before the call, so a handler reading deliveredCount finds its own notification
        // included.
        ++s.delivered;
        engine::Log::Write(engine::LogType::Log, kTag,
                           "notification \"" + result.notification.payload.notificationID +
                               "\": " + OSNotificationActionTypeName(result.action.type) +
                               ", handed to the app");
        opened(result);
    }
}

// Asks for a hand-over in the next frame when there is something to hand and someone to take it.
void ScheduleHandOver() {
    State& s = Sdk::Get();
    // With a hand-over already due, later notifications just join the queue: three opened in one
    // frame need one deferred call.
    if (s.handOverDue || !s.initialized || !s.opened || s.pending.empty()) return;
    s.handOverDue = true;
    events::Defer(Sdk::Guarded([] { HandOver(); }));
}

}  // namespace

const char* OSNotificationActionTypeName(OSNotificationActionType type) noexcept {
    switch (type) {
        case OSNotificationActionType::Opened:
            return "Opened";
        case OSNotificationActionType::ActionTaken:
            return "ActionTaken";
    }
    // Reached only by a value outside the enumeration.
    return "Opened";
}

OneSignal::Builder& OneSignal::Builder::HandleNotificationOpened(NotificationOpened handler) {
    opened_ = std::move(handler);
    return *this;
}

// A refused id leaves the earlier id, handler and count in force. An accepted one replaces the
// handler even when none was given, which holds notifications back until a later initialisation
// supplies one.
void OneSignal::Builder::EndInit() {
    if (!IsAppId(appId_)) {
        // The id itself is not written: it comes from the build's settings or the environment.
        engine::Log::Write(engine::LogType::Error, kTag,
                           "the app id is not a 36-character GUID; the service is not started");
        return;
    }
    State& s = Sdk::Get();
    s.appId = appId_;
    s.opened = opened_;
    s.initialized = true;
    ++s.initCount;
    // Comes last, as it reads the `initialized` and `opened` set above.
    ScheduleHandOver();
}

OneSignal::Builder OneSignal::StartInit(std::string appId) {
    return Builder(std::move(appId));
}

void OneSignal::SimulateOpened(OSNotificationOpenedResult result) {
    Sdk::Get().pending.push_back(std::move(result));
    ScheduleHandOver();
}

OSNotificationOpenedResult OneSignal::SampleNotification() {
    OSNotificationOpenedResult result;
    result.notification.payload.notificationID = "sample-0001";
    result.notification.payload.title = "Car Parking";
    result.notification.payload.body = "A new car is waiting in your garage";
    result.action.type = OSNotificationActionType::Opened;
    return result;
}

bool OneSignal::IsAppId(std::string_view text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // The groups fix the dash positions: 8 digits fill 0 to 7, so the first dash is at 8, the
        // next at 8 + 5 = 13, then 18 and 23. The last 12 digits fill 24 to 35, giving 36
        // characters. The cast below is needed because std::isxdigit is undefined for negative
        // char values.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool ok =
            dash ? text[i] == '-' : std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
        if (!ok) return false;
    }
    return true;
}

bool OneSignal::initialized() {
    return Sdk::Get().initialized;
}

const std::string& OneSignal::appId() {
    return Sdk::Get().appId;
}

int OneSignal::initCount() {
    return Sdk::Get().initCount;
}

std::size_t OneSignal::pendingCount() {
    return Sdk::Get().pending.size();
}

int OneSignal::deliveredCount() {
    return Sdk::Get().delivered;
}

void OneSignal::Reset() {
    Sdk::Reset();
}

}  // namespace platform::push

// OneSignal: our stand-in for the push-notification SDK, in the shapes the game calls it:
//
//     OneSignal::StartInit(appId).HandleNotificationOpened(&OnOpened).EndInit();
//
// An initialisation begins with the app id, registers the handler of an opened notification and
// ends with EndInit. Every further initialisation (the garage starts the service at each load)
// replaces the handler; a malformed app id is refused with an error line and changes nothing.
//
// Nothing here talks to a push service. What the user does with a notification is simulated:
// `SimulateOpened` (the program's --notification-opened switch, or a test) says a notification
// was opened. As on a device, where the notification that launched the app waits for the app to
// initialise the SDK, it is kept until an initialisation has ended, then handed to the handler
// once, on the main thread, in the running engine's next frame (through platform/events'
// next-frame dispatch). One opened while the app runs goes to the handler in the next frame.
// Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform::push {

/// What the notification carried.
struct OSNotificationPayload {
    std::string notificationID;
    std::string title;
    std::string body;
    /// The sender's own key-value data.
    std::map<std::string, std::string> additionalData;
};

struct OSNotification {
    OSNotificationPayload payload;
    /// The app was in the foreground when the notification came.
    bool isAppInFocus = false;
};

enum class OSNotificationActionType { Opened, ActionTaken };

/// "Opened" or "ActionTaken".
[[nodiscard]] const char* OSNotificationActionTypeName(OSNotificationActionType type) noexcept;

/// What the user did: opened the notification, or pressed one of its buttons (`actionID`).
struct OSNotificationAction {
    std::string actionID;
    OSNotificationActionType type = OSNotificationActionType::Opened;
};

struct OSNotificationOpenedResult {
    OSNotification notification;
    OSNotificationAction action;
};

/// Called on the main thread for each opened notification.
using NotificationOpened = std::function<void(const OSNotificationOpenedResult& result)>;

class OneSignal {
  public:
    /// An initialisation under way: a handler to register, then EndInit.
    class Builder {
      public:
        /// The handler of opened notifications; the last one given counts.
        Builder& HandleNotificationOpened(NotificationOpened handler);
        /// Ends the initialisation: the app id and the handler take effect, and notifications
        /// kept so far go to the handler in the next frame.
        void EndInit();

      private:
        friend class OneSignal;
        explicit Builder(std::string appId) : appId_(std::move(appId)) {}
        std::string appId_;
        NotificationOpened opened_;
    };

    /// Begins an initialisation with the app id the service gave the app.
    [[nodiscard]] static Builder StartInit(std::string appId);

    /// The user opens `result`'s notification now (see the banner).
    static void SimulateOpened(OSNotificationOpenedResult result);
    /// The notification that --notification-opened opens.
    [[nodiscard]] static OSNotificationOpenedResult SampleNotification();

    /// Whether `text` has the form of an app id: a GUID of 36 characters, hexadecimal digits in
    /// groups of 8, 4, 4, 4 and 12 joined by "-".
    [[nodiscard]] static bool IsAppId(std::string_view text);

    // What tests read.
    /// An initialisation has ended with a well-formed app id.
    [[nodiscard]] static bool initialized();
    /// The app id of the last initialisation that ended; empty before.
    [[nodiscard]] static const std::string& appId();
    /// Initialisations ended so far.
    [[nodiscard]] static int initCount();
    /// Opened notifications not handed to the app yet.
    [[nodiscard]] static std::size_t pendingCount();
    /// Opened notifications handed to the app so far.
    [[nodiscard]] static int deliveredCount();
    /// Forgets everything, as a fresh process has it; a hand-over already on its way is dropped.
    static void Reset();
};

}  // namespace platform::push

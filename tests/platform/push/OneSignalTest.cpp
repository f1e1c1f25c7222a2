// The push-notification stand-in: initialisation with an app id, the opened-notification
// handler, and when a simulated opened notification reaches it.
#include "platform/push/OneSignal.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "support/EngineFixture.h"

namespace {

using platform::push::OneSignal;
using platform::push::OSNotificationOpenedResult;

// These tests follow an opened notification from SimulateOpened to the handler given during
// initialisation. It stays pending until an initialisation with a handler has been accepted, and
// is then handed over at an engine step, not inside the call. The state is reached through static
// calls and so is shared between tests, which is why the fixture resets it on both sides of each
// one. The handlers record into the fixture, where the tests read the calls back.
constexpr const char* kAppId = "2f4a6c8e-1b3d-4f5a-9c7e-0a2b4c6d8e1f";

OSNotificationOpenedResult Opened(const std::string& id) {
    OSNotificationOpenedResult result;
    result.notification.payload.notificationID = id;
    return result;
}

// The reset in TearDown also matters for lifetime: handlers hold a pointer to this fixture, and
// TearDown runs before its members are destroyed.
class OneSignalTest : public ::testing::Test {
  protected:
    void SetUp() override { OneSignal::Reset(); }
    void TearDown() override { OneSignal::Reset(); }

    /// A handler that writes `name` and the notification's id for each call.
    platform::push::NotificationOpened Handler(const std::string& name) {
        return [this, name](const OSNotificationOpenedResult& r) {
            calls.push_back(name + " " + r.notification.payload.notificationID);
            // Once one call arrives on another thread the flag stays false, so a single check at
            // the end covers every call.
            onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
        };
    }

    testing_support::TestEngine t;
    std::vector<std::string> calls;
    std::thread::id mainThread = std::this_thread::get_id();
    bool onMainThread = true;
};

TEST_F(OneSignalTest, ANotificationThatOpenedTheAppWaitsForTheInitialisationAndArrivesOnce) {
    OneSignal::SimulateOpened(Opened("launch"));
    // Passing frames alone must neither deliver nor drop the notification.
    t.Steps(3);
    EXPECT_EQ(OneSignal::pendingCount(), 1u) << "kept until the app starts the service";

    OneSignal::StartInit(kAppId).HandleNotificationOpened(Handler("first")).EndInit();
    EXPECT_TRUE(calls.empty()) << "handed over in the next frame, not inside EndInit";
    t.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first launch"}));
    EXPECT_TRUE(onMainThread);

    // The garage starts the service again at every load: the notification is not repeated.
    OneSignal::StartInit(kAppId).HandleNotificationOpened(Handler("second")).EndInit();
    t.Steps(3);
    EXPECT_EQ(calls.size(), 1u);
    // Both initialisations are counted but only one delivery, so the second handler was installed
    // without receiving "launch" again.
    EXPECT_EQ(OneSignal::initCount(), 2);
    EXPECT_EQ(OneSignal::deliveredCount(), 1);
    EXPECT_EQ(OneSignal::appId(), kAppId);
}

// The second initialisation replaces the first handler instead of adding to it. Two notifications
// opened before the same step both arrive in that step, in the order they were opened.
TEST_F(OneSignalTest, ANotificationOpenedWhileTheAppRunsGoesToTheLastHandlerInTheNextFrame) {
    OneSignal::StartInit(kAppId).HandleNotificationOpened(Handler("first")).EndInit();
    OneSignal::StartInit(kAppId).HandleNotificationOpened(Handler("second")).EndInit();
    t.Step();
    OneSignal::SimulateOpened(Opened("a"));
    OneSignal::SimulateOpened(Opened("b"));
    EXPECT_TRUE(calls.empty());
    t.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"second a", "second b"}));
}

TEST_F(OneSignalTest, AnInitialisationWithoutAHandlerKeepsNotificationsForOneThatHasOne) {
    OneSignal::StartInit(kAppId).EndInit();
    OneSignal::SimulateOpened(Opened("kept"));
    t.Steps(2);
    // Being initialised is not enough for delivery: without a handler the notification remains
    // pending, and the later initialisation picks it up.
    EXPECT_EQ(OneSignal::pendingCount(), 1u);
    OneSignal::StartInit(kAppId).HandleNotificationOpened(Handler("late")).EndInit();
    t.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"late kept"}));
}

TEST_F(OneSignalTest, AMalformedAppIdIsRefusedWithAnErrorLineAndStartsNothing) {
    struct Case {
        const char* appId;
        bool accepted;
    };
    // The upper-case id shows that hex digits are accepted in either case. The ids with misplaced
    // dashes and with the letter g are both 36 characters long, so a check of the length alone
    // would let them through.
    const Case cases[] = {
        {kAppId, true},
        {"2F4A6C8E-1B3D-4F5A-9C7E-0A2B4C6D8E1F", true},
        {"", false},
        {"not-an-app-id", false},
        {"2f4a6c8e1b3d-4f5a-9c7e-0a2b4c6d8e1f-", false},   // the dashes out of place
        {"2f4a6c8e-1b3d-4f5a-9c7e-0a2b4c6d8e1g", false},   // a letter beyond f
        {"2f4a6c8e-1b3d-4f5a-9c7e-0a2b4c6d8e1f0", false},  // 37 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appId);
        // Without this reset, the initialisation accepted in one case would still count in the
        // next, and a refused id would appear to be accepted.
        OneSignal::Reset();
        calls.clear();
        std::vector<std::string> errors;
        auto subscription = engine::Log::Subscribe(
            [&](const std::string& line, const std::string&, engine::LogType type) {
                if (type == engine::LogType::Error) errors.push_back(line);
            });
        // Opened before the initialisation to act as a probe. An accepted id gives one call and
        // nothing pending; a refused one gives no call and leaves the notification pending.
        OneSignal::SimulateOpened(Opened("n"));
        OneSignal::StartInit(c.appId).HandleNotificationOpened(Handler("h")).EndInit();
        t.Step();
        EXPECT_EQ(OneSignal::initialized(), c.accepted);
        EXPECT_EQ(calls.size(), c.accepted ? 1u : 0u);
        EXPECT_EQ(OneSignal::pendingCount(), c.accepted ? 0u : 1u);
        if (c.accepted) {
            EXPECT_TRUE(errors.empty());
        } else {
            // Asserted rather than expected, because the next check reads the first element.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0],
                      "OneSignal: the app id is not a 36-character GUID; the service is not "
                      "started");
        }
    }
}

TEST_F(OneSignalTest, AResetDropsAHandOverOnItsWay) {
    OneSignal::StartInit(kAppId).HandleNotificationOpened(Handler("h")).EndInit();
    OneSignal::SimulateOpened(Opened("n"));
    // No step has run since the notification was opened, so the hand-over is still outstanding
    // here. The two steps that follow give it the chance to run, and the handler must stay
    // uncalled.
    OneSignal::Reset();
    t.Steps(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(OneSignal::initialized());
}

}  // namespace

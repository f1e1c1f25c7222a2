// The install report against a loopback graph: the form in order, the headers, the log line of
// a success, of an error answer and of no answer, one post per call, and an app id that would
// change the path refused.
#include <gtest/gtest.h>

#include <string>

#include "KitFixture.h"
#include "analytics/BriskFacebook.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

using MobileAdsSDK::BriskFacebook;
using testing_support::LoopbackServer;
using testing_support::Reply;
using testing_support::TestEngine;

namespace {

// Runs BriskFacebook::InitSDK against a loopback server and checks both ends: the request that
// arrives and the lines that are logged. GRAPH_URL is static, so the fixture points it at its own
// server before each test and puts it back afterwards. The answer comes later than the call, so
// the tests step the engine until a line or a request count shows up. The app id becomes part of
// the request path, which is why ids that are not numbers have to be refused before anything is
// posted.
constexpr const char* kAppId = "123456789012345";

class BriskFacebookTest : public kit_testing::KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        foundGraphUrl_ = BriskFacebook::GRAPH_URL;
        // The bare server address: InitSDK adds the app id and "/activities" itself, as the routes
        // in the tests show.
        BriskFacebook::GRAPH_URL = graph.Url("");
    }
    void TearDown() override {
        // Restores what SetUp found, even when a test has changed the address again halfway, and
        // does so before the base class tears down.
        BriskFacebook::GRAPH_URL = foundGraphUrl_;
        KitTest::TearDown();
    }
    // Any component of the host's to run the request on.
    static engine::Component& Host(TestEngine& t) {
        return t.engine.world().CreateObject("Host").AddComponent<engine::Component>();
    }
    bool WaitForLine(TestEngine& t, const kit_testing::LogRecorder& log, const std::string& line) {
        return t.StepUntilNetwork([&] { return log.Has(line); });
    }

    LoopbackServer graph;

  private:
    std::string foundGraphUrl_;
};

TEST_F(BriskFacebookTest, PostsTheInstallActivityInOrderWithTheHeadersAndLogsTheAnswer) {
    graph.Route(std::string("/") + kAppId + "/activities", Reply::Text(R"({"success":true})"));
    TestEngine t;
    // The init line is written only with the kit's logger on; the next test leaves it off and
    // expects no such line.
    MobileAdsSDK::BaseMobileAdsSDKManager::loggerEnabled = true;
    kit_testing::LogRecorder log;
    BriskFacebook::InitSDK(Host(t), kAppId);
    // Checked without a single engine step, so the line must be written during the call itself and
    // not when the answer comes.
    EXPECT_TRUE(
        log.Has("[Info] Google: Facebook SDK init: a1f3c2d4e5b60718 |app: " + std::string(kAppId)));
    ASSERT_TRUE(WaitForLine(t, log, R"([Info] Facebook inited: {"success":true})"));
    const auto requests = graph.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, std::string("/") + kAppId + "/activities");
    // Compared as one text, so the order of the fields and their escaping count too: the colon in
    // migration_bundle has to arrive as %3A.
    EXPECT_EQ(requests[0].body,
              "sdk=android&event=MOBILE_APP_INSTALL&format=json&attribution=a1f3c2d4e5b60718&"
              "auto_publish=false&application_tracking_enabled=true&"
              "migration_bundle=fbsdk%3A20190718&application_package_name=com.brisk.carparking");
    EXPECT_EQ(requests[0].Header("Cache-Control"), "max-age=0, no-cache, no-store");
    EXPECT_EQ(requests[0].Header("Pragma"), "no-cache");
    EXPECT_EQ(requests[0].Header("Accept"), "application/json");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(BriskFacebookTest, AnErrorAnswerIsLoggedWithItsBodyAndNoAnswerAsAnError) {
    const std::string body = R"({"error":{"message":"Unsupported post request.","code":100}})";
    graph.Route(std::string("/") + kAppId + "/activities", Reply::Text(body, 400));
    TestEngine t;
    kit_testing::LogRecorder log;
    BriskFacebook::InitSDK(Host(t), kAppId);
    // A 400 is logged with the same words as a success, followed by its body; only a request that
    // gets no answer takes the error line below.
    ASSERT_TRUE(WaitForLine(t, log, "[Info] Facebook inited: " + body));
    EXPECT_FALSE(log.HasSubstring("Facebook SDK init")) << "the kit's logger is off";

    // A port that refuses connections gives a failure without any HTTP status. The new address
    // takes effect because InitSDK reads GRAPH_URL at each call.
    BriskFacebook::GRAPH_URL =
        "http://127.0.0.1:" + std::to_string(testing_support::RefusingPort());
    BriskFacebook::InitSDK(Host(t), kAppId);
    ASSERT_TRUE(WaitForLine(t, log, "[Info] Facebook error: True"));
}

TEST_F(BriskFacebookTest, EveryCallPostsAgain) {
    graph.Route(std::string("/") + kAppId + "/activities", Reply::Text("{}"));
    TestEngine t;
    engine::Component& host = Host(t);
    BriskFacebook::InitSDK(host, kAppId);
    BriskFacebook::InitSDK(host, kAppId);
    ASSERT_TRUE(t.StepUntilNetwork([&] { return graph.requests().size() == 2; }));
    // A few more frames give an unwanted third post the chance to show before the count is checked
    // again.
    t.Steps(5);
    EXPECT_EQ(graph.requests().size(), 2u);
}

TEST_F(BriskFacebookTest, AnAppIdThatIsNoNumberIsRefused) {
    TestEngine t;
    for (const char* id : {"", "../../me/feed", "123/../456", "12 34", "123?x=1",
                           "123456789012345|client-token-abc", "1\n[Info] Facebook inited: {}"}) {
        // A fresh recorder for each id, so that the refusal logged for one cannot satisfy the
        // check for the next.
        kit_testing::LogRecorder log;
        BriskFacebook::InitSDK(Host(t), id);
        EXPECT_TRUE(
            log.Has("[Error] Facebook app id is not a number; no install activity is posted"))
            << id;
        // What was given may be a token pasted in the wrong place, or carry line breaks: it is
        // not written out.
        EXPECT_FALSE(log.HasSubstring("client-token")) << id;
        EXPECT_FALSE(log.HasSubstring("\n")) << id;
    }
    // A request needs engine steps to go out, so the server's list would prove little if it were
    // read straight after the calls.
    t.Steps(5);
    EXPECT_TRUE(graph.requests().empty());
}

}  // namespace

// Web requests against a real HTTP server on the loopback interface.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

using engine::WebForm;
using engine::WebRequest;
using engine::WebResult;
using testing::HasSubstr;
using testing_support::LoopbackServer;
using testing_support::Reply;
using testing_support::TestEngine;

namespace {

// Sends `request` and steps frames until it is done.
void SendAndWait(TestEngine& t, WebRequest& request) {
    request.Send();
    EXPECT_FALSE(request.isDone()) << "a request never ends in the call that sends it";
    // A failed ASSERT returns from this helper only, so after a timeout the calling test still
    // runs its remaining lines.
    ASSERT_TRUE(t.StepUntilNetwork([&] { return request.isDone(); })) << request.url();
}

// A small picture with a different colour in each pixel.
engine::Texture2D Picture() {
    engine::Texture2D p;
    p.width = 3;
    p.height = 2;
    for (int i = 0; i < p.width * p.height; ++i) {
        // Six pixels give 0, 40, up to 200, which fits a byte without wrapping. Red rises while
        // green falls, so swapped channels or a changed pixel order would show in a comparison.
        const auto v = static_cast<std::uint8_t>(40 * i);
        p.pixels.insert(p.pixels.end(), {v, static_cast<std::uint8_t>(255 - v), 7, 255});
    }
    return p;
}

std::string PngOf(const engine::Texture2D& texture) {
    auto png = engine::EncodePng(texture);
    // Built from the iterator range because PNG data holds zero bytes, at which a C string would
    // end.
    return {png->begin(), png->end()};
}

TEST(WebRequest, AGetCarriesTheExactQueryAndHeadersAndGivesStatusHeadersAndBody) {
    LoopbackServer server;
    server.Route("/config", Reply::Text("DEBUG=true\nTIME_ADS=20\n")
                                .WithHeader("X-Served-By", "loopback")
                                .WithHeader("Set-Cookie", "a=1")
                                .WithHeader("Set-Cookie", "b=2"));
    TestEngine t;
    auto request = WebRequest::Get(server.Url("/config?p=20&i=com.brisk.carparking&t=11&v=5&r=42"));
    request.SetRequestHeader("Cache-Control", "max-age=0, no-cache, no-store");
    request.SetRequestHeader("Pragma", "no-cache");
    SendAndWait(t, request);

    EXPECT_EQ(request.result(), WebResult::Success) << request.error();
    EXPECT_EQ(request.error(), "");
    EXPECT_EQ(request.responseCode(), 200);
    EXPECT_EQ(request.statusLine(), "HTTP/1.1 200 OK");
    EXPECT_EQ(request.text(), "DEBUG=true\nTIME_ADS=20\n");
    EXPECT_EQ(request.data().size(), request.text().size());
    // The lookups use a different letter case from the names sent, since HTTP header names are
    // case-insensitive.
    EXPECT_EQ(request.GetResponseHeader("x-served-by"), "loopback");
    EXPECT_EQ(request.GetResponseHeader("CONTENT-TYPE"), "text/plain");
    // A header that comes more than once is given as one value, joined with a comma and a space in
    // the order of arrival.
    EXPECT_EQ(request.GetResponseHeader("set-cookie"), "a=1, b=2");
    EXPECT_EQ(request.GetResponseHeader("Missing"), std::nullopt);
    // Only a lower bound, because the reply carries headers the route did not name, such as
    // Content-Type.
    EXPECT_GE(request.responseHeaders().size(), 4u);

    const auto seen = server.RequestsTo("/config");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].query, "p=20&i=com.brisk.carparking&t=11&v=5&r=42");
    EXPECT_EQ(seen[0].Header("Cache-Control"), "max-age=0, no-cache, no-store");
    EXPECT_EQ(seen[0].Header("Pragma"), "no-cache");
    EXPECT_EQ(seen[0].body, "");
}

TEST(WebRequest, HeadersThatWouldBreakTheHeaderBlockAreRefused) {
    LoopbackServer server;
    server.Route("/", Reply::Text("ok"));
    TestEngine t;
    // Declared before the subscription whose callback writes to it, so it is destroyed after it.
    std::vector<std::string> errors;
    auto sub =
        engine::Log::Subscribe([&](const std::string& m, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error) errors.push_back(m);
        });
    auto request = WebRequest::Get(server.Url("/"));
    request.SetRequestHeader("X-Ok", "1");
    // Sent as it stands, the CR LF would end this header and start a second one, X-Injected. The
    // whole header is dropped and not just the part after the break.
    request.SetRequestHeader("X-Bad", "1\r\nX-Injected: yes");
    request.SetRequestHeader("Bad Name", "1");
    request.SetRequestHeader("X-Ok", "2");  // the same name again replaces
    SendAndWait(t, request);
    const auto seen = server.requests().at(0);
    EXPECT_EQ(seen.Header("X-Ok"), "2");
    EXPECT_FALSE(seen.HasHeader("X-Injected"));
    EXPECT_FALSE(seen.HasHeader("X-Bad"));
    // One error for the value with the line break and one for the name with a space; replacing
    // X-Ok logs none.
    EXPECT_EQ(errors.size(), 2u);
}

TEST(WebRequest, AFormPostSendsTheFieldsUrlEncodedInInsertionOrder) {
    LoopbackServer server;
    server.Route("/collect", Reply::Text("", 204));
    TestEngine t;
    WebForm form;
    form.AddField("v", "1");
    form.AddField("tid", "UA-1-2");
    // The & and = inside the value have to be escaped, or the server would split it into further
    // fields. A space becomes %20 and not a plus sign.
    form.AddField("ea", "Level & Win = 5 coins");
    // Non-ASCII text is escaped byte by byte as UTF-8: Ü is C3 9C and the check mark E2 9C 93.
    form.AddField("dp", "/garage/Ü✓");
    // Fields form a list and not a map, so the second v neither replaces the first nor moves up
    // beside it.
    form.AddField("v", "duplicate kept");
    form.AddField("n", 42);
    auto request = WebRequest::Post(server.Url("/collect"), form);
    request.SetRequestHeader("User-Agent", "ParkingEngine/0.1");
    SendAndWait(t, request);

    EXPECT_EQ(request.result(), WebResult::Success) << request.error();
    EXPECT_EQ(request.responseCode(), 204);
    const auto seen = server.RequestsTo("/collect").at(0);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body,
              "v=1&tid=UA-1-2&ea=Level%20%26%20Win%20%3D%205%20coins&dp=%2Fgarage%2F%C3%9C%E2%9C%93"
              "&v=duplicate%20kept&n=42");
    EXPECT_EQ(seen.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen.Header("User-Agent"), "ParkingEngine/0.1");
    // libcurl can add "Expect: 100-continue" to a POST and then hold the body back until the
    // server answers or a wait runs out.
    EXPECT_FALSE(seen.HasHeader("Expect"));
}

// A status code is reported as soon as one has arrived, even if the transfer fails later: the
// cut-off reply ends as ConnectionError with code 200 and keeps the text received so far. Code 0
// means that no response was read. Exceeding the size cap is a DataProcessingError, whether the
// body is sent plain or chunked.
TEST(WebRequest, FailuresEndWithTheirKindTheStatusAndTheErrorText) {
    LoopbackServer server;
    server.Route("/broken", Reply::Text("server says no", 500));
    server.RouteCutOff("/cut", "first half", 1000);
    server.RouteHanging("/hang");
    server.Route("/big", Reply::Text(std::string(5000, 'x')));
    server.RouteChunked("/big-chunked", std::string(50'000, 'y'));
    server.Route("/moved", Reply::Text("", 302).WithHeader("Location", "/config"));
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(testing_support::RefusingPort()) + "/";
    struct Case {
        std::string url;
        WebResult result;
        long code;
        // Matched as a substring, so "onnect" fits both "Connect" and "connect", and an empty
        // string fits any text.
        const char* error;  // a part of the error text
        // Null leaves the body unchecked.
        const char* body;
    };
    const Case cases[] = {
        {refused, WebResult::ConnectionError, 0, "onnect", ""},
        {server.Url("/broken"), WebResult::ProtocolError, 500, "HTTP/1.1 500 Internal Server Error",
         "server says no"},
        {server.Url("/nowhere"), WebResult::ProtocolError, 404, "404", "no route for /nowhere"},
        {server.Url("/cut"), WebResult::ConnectionError, 200, "", "first half"},
        {server.Url("/hang"), WebResult::ConnectionError, 0, "timed out", ""},
        {server.Url("/big"), WebResult::DataProcessingError, 200, "larger than the cap", ""},
        {server.Url("/big-chunked"), WebResult::DataProcessingError, 200, "larger than the cap",
         nullptr},
        {server.Url("/moved"), WebResult::Success, 302, "", ""},  // not followed unless asked
        {"ftp://127.0.0.1/file", WebResult::ConnectionError, 0, "", ""},
        {"file:///etc/passwd", WebResult::ConnectionError, 0, "", ""},
    };
    TestEngine t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = WebRequest::Get(c.url);
        // Without a timeout the hanging route would keep its request open until the wait in
        // SendAndWait gave up.
        request.SetTimeout(1);
        // The 5000-byte reply is over this cap by 904 bytes, and the 50,000-byte chunked one is
        // far beyond it; the other replies are well below.
        request.SetMaxResponseBytes(4096);
        SendAndWait(t, request);
        EXPECT_EQ(request.result(), c.result)
            << engine::WebResultName(request.result()) << ": " << request.error();
        EXPECT_EQ(request.responseCode(), c.code);
        EXPECT_THAT(request.error(), HasSubstr(c.error));
        // Gives the cases with an empty expected text their meaning: a failure must carry some
        // error text and a success none, the 302 included.
        EXPECT_EQ(request.error().empty(), c.result == WebResult::Success);
        if (c.body) {
            EXPECT_EQ(request.text(), c.body);
        }
    }
}

// A request libcurl refuses at once (its URL is beyond libcurl's 8 MB limit) still ends in the
// next frame, and shows nothing of its end before.
TEST(WebRequest, ARequestThatCannotStartShowsItsEndOnlyInTheNextFrame) {
    TestEngine t;
    auto request = WebRequest::Get("http://127.0.0.1/" + std::string(9'000'000, 'a'));
    request.Send();
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(request.result(), WebResult::InProgress);
    EXPECT_EQ(request.error(), "");
    // One frame is enough, as no transfer is running that would have to finish first.
    t.Step();
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.result(), WebResult::ConnectionError);
    EXPECT_THAT(request.error(), HasSubstr("libcurl refused"));
}

TEST(WebRequest, RedirectsAreFollowedOnlyWhenAskedFor) {
    LoopbackServer server;
    server.Route("/moved", Reply::Text("", 302).WithHeader("Location", "/config"));
    server.Route("/config", Reply::Text("here"));
    TestEngine t;
    auto request = WebRequest::Get(server.Url("/moved"));
    // The single hop from /moved to /config is within the limit of 2. Status line, code and text
    // then belong to the last response, and nothing of the 302 remains.
    request.SetFollowRedirects(2);
    SendAndWait(t, request);
    EXPECT_EQ(request.responseCode(), 200);
    EXPECT_EQ(request.statusLine(), "HTTP/1.1 200 OK");
    EXPECT_EQ(request.text(), "here");
}

TEST(WebRequest, AnImageDownloadIsDecodedIntoATexture) {
    LoopbackServer server;
    const engine::Texture2D picture = Picture();
    server.Route("/icon.png", Reply::Bytes(PngOf(picture), "image/png"));
    server.Route("/page.html", Reply::Bytes("<html></html>", "text/html"));
    TestEngine t;

    auto request = WebRequest::GetTexture(server.Url("/icon.png"));
    SendAndWait(t, request);
    ASSERT_EQ(request.result(), WebResult::Success) << request.error();
    ASSERT_NE(request.texture(), nullptr);
    EXPECT_EQ(request.texture()->width, 3);
    EXPECT_EQ(request.texture()->height, 2);
    // PNG is lossless, so the decoded pixels must equal the originals byte for byte.
    EXPECT_EQ(request.texture()->pixels, picture.pixels);

    struct Case {
        const char* path;
        WebResult result;
    };
    // The first fails by its 404 status before any picture matters; the second arrives with status
    // 200 but its body does not decode as an image.
    const Case failures[] = {{"/missing.png", WebResult::ProtocolError},
                             {"/page.html", WebResult::DataProcessingError}};
    for (const Case& c : failures) {
        SCOPED_TRACE(c.path);
        auto failed = WebRequest::GetTexture(server.Url(c.path));
        SendAndWait(t, failed);
        EXPECT_EQ(failed.result(), c.result);
        EXPECT_EQ(failed.texture(), nullptr);
        EXPECT_FALSE(failed.error().empty());
    }
}

TEST(WebRequest, TheEnvironmentsProxyIsIgnored) {
    LoopbackServer server;
    server.Route("/", Reply::Text("direct"));
    const std::string deadProxy =
        "http://127.0.0.1:" + std::to_string(testing_support::RefusingPort());
    // libcurl takes these variables from the environment by default. Nothing listens on the port,
    // so a request that went through the proxy would fail and not return "direct".
    setenv("http_proxy", deadProxy.c_str(), 1);
    setenv("ALL_PROXY", deadProxy.c_str(), 1);
    TestEngine t;
    auto request = WebRequest::Get(server.Url("/"));
    SendAndWait(t, request);
    // Cleared before the check, so that later tests in the same process do not inherit the dead
    // proxy.
    unsetenv("http_proxy");
    unsetenv("ALL_PROXY");
    EXPECT_EQ(request.text(), "direct") << request.error();
}

// The configuration fetch's shape: a routine sends, waits, and goes on in a later frame.
class Fetcher : public engine::Component {
  public:
    std::string url;
    // Frame numbers are not negative, so -1 marks a step not reached yet; the test waits for
    // resumedFrame to leave it.
    std::int64_t sentFrame = -1;
    std::int64_t resumedFrame = -1;
    std::string body;

    // The test sets url after AddComponent has returned, which works because the address is first
    // read here, when frames run.
    void Start() override { StartRoutine(Fetch()); }

  private:
    engine::Routine Fetch() {
        auto request = WebRequest::Get(url);
        sentFrame = engine::Time::frameCount();
        // The request is a local of the coroutine and so lives across the suspension; its text can
        // be read after resuming.
        co_await request.Send();
        resumedFrame = engine::Time::frameCount();
        // No suspension lies between setting resumedFrame and this line, so whoever sees the new
        // frame number between frames also finds the body filled in.
        body = request.text();
    }
};

TEST(WebRequest, ARoutineAwaitsARequestAndGoesOnInALaterFrame) {
    LoopbackServer server;
    server.Route("/config", Reply::Text("k=v"));
    TestEngine t;
    auto& fetcher = t.engine.world().CreateObject("MobilesAdsManager").AddComponent<Fetcher>();
    fetcher.url = server.Url("/config");
    ASSERT_TRUE(t.StepUntilNetwork([&] { return fetcher.resumedFrame >= 0; }));
    EXPECT_GT(fetcher.resumedFrame, fetcher.sentFrame);
    EXPECT_EQ(fetcher.body, "k=v");
}

TEST(WebRequest, ARequestNobodyHoldsStillRunsToItsEnd) {
    LoopbackServer server;
    server.Route("/collect", Reply::Text("ok"));
    TestEngine t;
    {
        WebForm form;
        form.AddField("t", "event");
        // The temporary request is gone at the end of this statement and the form at the end of
        // the block, so the engine itself has to keep what the transfer needs.
        WebRequest::Post(server.Url("/collect"), form).Send();  // fire and forget
    }
    // With no handle left to ask, the engine's own count of active requests tells when it has
    // ended.
    ASSERT_TRUE(t.StepUntilNetwork([&] { return t.engine.web().active() == 0; }));
    EXPECT_EQ(server.RequestsTo("/collect").at(0).body, "t=event");
}

// After the quit no frame runs: a program that lets the last posts leave waits on the wire,
// since an ended request is only seen as done by a later frame.
TEST(WebRequest, WithoutFramesATransferLeavesTheWireThoughNoFrameSeesItDone) {
    // Two counts are compared here: transfers() falls once the exchange on the wire is over, while
    // active() still includes the request until an engine frame has marked it done.
    LoopbackServer server;
    server.Route("/collect", Reply::Text("ok"));
    TestEngine t;
    WebForm form;
    form.AddField("sc", "end");
    WebRequest request = WebRequest::Post(server.Url("/collect"), form);
    request.Send();
    EXPECT_EQ(t.engine.web().transfers(), 1u);
    // Waits at most 250 times 20 ms, about 5 seconds, so a stuck transfer fails the check below
    // and does not hang the test.
    for (int i = 0; i < 250 && t.engine.web().transfers() > 0; ++i) {
        t.engine.web().WaitForActivity(std::chrono::milliseconds(20));
        // Only the web part is driven here. The engine's Step is not called, so the frame in which
        // the request would turn done does not come.
        t.engine.web().BeginFrame();
    }
    EXPECT_EQ(t.engine.web().transfers(), 0u);
    EXPECT_EQ(t.engine.web().active(), 1u) << "ended, and no frame has seen it";
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(server.RequestsTo("/collect").at(0).body, "sc=end");
}

TEST(WebRequest, ARequestStillInFlightWhenTheEngineStopsEndsAborted) {
    LoopbackServer server;
    server.RouteHanging("/hang");
    // Lives outside the block so that it outlasts the engine; its state must stay readable after
    // the engine is destroyed.
    std::optional<WebRequest> request;
    {
        TestEngine t;
        request = WebRequest::Get(server.Url("/hang"));
        request->Send();
        // Gives the request some frames in which to get under way, so the engine stops with it
        // unfinished.
        t.Steps(3);
        EXPECT_FALSE(request->isDone());
    }
    // Nothing steps frames any more, so it is the engine's destruction that ended the request.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_THAT(request->error(), HasSubstr("aborted"));
}

}  // namespace

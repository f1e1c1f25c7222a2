// LoopbackServer: a real HTTP server on 127.0.0.1 for web tests, on a free port and its own
// thread. Each test scripts its routes (a canned reply or a handler per path; other paths get
// 404) and reads back every request as it arrived: method, path, raw query, headers, body.
//
//     testing_support::LoopbackServer server;
//     server.Route("/config", testing_support::Reply::Text("DEBUG=true\n"));
//     auto request = engine::WebRequest::Get(server.Url("/config?p=1"));
//     request.Send();
//     t.StepUntilNetwork([&] { return request.isDone(); });
//     EXPECT_EQ(server.requests().at(0).query, "p=1");
//
// Besides answering it can hold a reply back, hang until the test ends, fail with a status, and
// close the connection in the middle of a body. The server's internals (cpp-httplib) stay in
// the .cpp.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct RecordedRequest {
    std::string method;
    std::string path;   // as sent, without the query
    std::string query;  // raw, without the "?"; empty when there was none
    HeaderList headers;
    std::string body;

    /// The first header of that name (compared without case); empty when absent.
    [[nodiscard]] std::string Header(std::string_view name) const;
    [[nodiscard]] bool HasHeader(std::string_view name) const;
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    HeaderList headers;

    [[nodiscard]] static Reply Text(std::string body, int status = 200) {
        Reply r;
        r.status = status;
        r.body = std::move(body);
        return r;
    }
    [[nodiscard]] static Reply Bytes(std::string body, std::string contentType) {
        Reply r = Text(std::move(body));
        r.contentType = std::move(contentType);
        return r;
    }
    [[nodiscard]] Reply WithHeader(std::string name, std::string value) && {
        headers.emplace_back(std::move(name), std::move(value));
        return std::move(*this);
    }
};

class LoopbackServer {
  public:
    using Handler = std::function<Reply(const RecordedRequest&)>;

    /// Listening when constructed.
    LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    /// Releases hanging routes, then stops.
    ~LoopbackServer();

    [[nodiscard]] int port() const;
    /// "http://127.0.0.1:PORT" followed by `pathAndQuery`.
    [[nodiscard]] std::string Url(std::string_view pathAndQuery) const;

    /// Answers every method on `path` with `reply`.
    void Route(std::string path, Reply reply);
    /// Answers every method on `path` with what `handler` returns (called on a server thread).
    void Route(std::string path, Handler handler);
    /// Answers after holding the reply back for `delay` (a wait on the server side).
    void RouteDelayed(std::string path, std::chrono::milliseconds delay, Reply reply);
    /// Never answers until `Release` or the server's end: for time-outs.
    void RouteHanging(std::string path);
    /// Promises `declaredLength` bytes, sends `start`, then closes the connection.
    void RouteCutOff(std::string path, std::string start, std::size_t declaredLength);
    /// Sends `body` in chunks, without a Content-Length.
    void RouteChunked(std::string path, std::string body);
    /// Lets hanging routes go (they answer 503).
    void Release();

    /// Every request so far, in arrival order.
    [[nodiscard]] std::vector<RecordedRequest> requests() const;
    /// The requests to `path`.
    [[nodiscard]] std::vector<RecordedRequest> RequestsTo(std::string_view path) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// A loopback port that nobody listens on, so connecting to it is refused.
[[nodiscard]] int RefusingPort();

}  // namespace testing_support

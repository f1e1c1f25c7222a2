/*
 * Runs an HTTP server on the loopback address in a thread of its own, records each request and
 * answers it from a table of routes. One catch-all handler passes requests to Impl::Handle, which
 * records and looks up under the mutex and responds outside it. The Route functions each wrap
 * their behaviour in a Responder and store it, which may happen while the server is running. The
 * routes, the record and the release flag are shared between the test's thread and the server's,
 * and the mutex guards them.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first, so equal cannot read past the end of b. The casts matter
    // because tolower is undefined for negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

void Answer(const Reply& reply, httplib::Response& res) {
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers)
        res.set_header(name, value);
    res.set_content(reply.body, reply.contentType.c_str());
}

}  // namespace

std::string RecordedRequest::Header(std::string_view name) const {
    // The first match wins. A missing header and an empty one both give an empty string; HasHeader
    // tells them apart.
    for (const auto& [n, v] : headers)
        if (EqualsNoCase(n, name)) return v;
    return {};
}

bool RecordedRequest::HasHeader(std::string_view name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& h) { return EqualsNoCase(h.first, name); });
}

struct LoopbackServer::Impl {
    using Responder = std::function<void(const RecordedRequest&, httplib::Response&)>;

    httplib::Server server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable released;
    // Never reset, so after Release every hanging route answers at once, including those added
    // later.
    bool releasedFlag = false;
    // Keyed by the path without its query.
    std::map<std::string, Responder, std::less<>> routes;
    std::vector<RecordedRequest> recorded;

    void Handle(const httplib::Request& req, httplib::Response& res) {
        RecordedRequest r;
        r.method = req.method;
        // The raw target, not httplib's decoded path, so the test sees the bytes sent.
        const auto q = req.target.find('?');
        // Splits at the first question mark: "/a?b=1?c" gives path "/a" and query "b=1?c". Without
        // one, substr takes the whole target and the query stays empty.
        r.path = req.target.substr(0, q);
        if (q != std::string::npos) r.query = req.target.substr(q + 1);
        for (const auto& [name, value] : req.headers) {
            // httplib adds these for its own bookkeeping; they were not sent.
            if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
                name == "LOCAL_PORT")
                continue;
            r.headers.emplace_back(name, value);
        }
        r.body = req.body;
        Responder responder;
        {
            // The responder is copied out so that it runs unlocked. A hanging route takes this
            // same mutex, and a delayed one would hold up every other request. Recording comes
            // first, so a request shows in requests() even while its answer is pending.
            std::lock_guard lock(mutex);
            recorded.push_back(r);
            if (auto it = routes.find(r.path); it != routes.end()) responder = it->second;
        }
        if (responder) {
            responder(r, res);
        } else {
            Answer(Reply::Text("no route for " + r.path, 404), res);
        }
    }

    void Add(std::string path, Responder responder) {
        std::lock_guard lock(mutex);
        // A second route for the same path replaces the first; a request already being answered
        // keeps its own copy.
        routes.insert_or_assign(std::move(path), std::move(responder));
    }
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {
    httplib::Server& s = impl_->server;
    s.set_tcp_nodelay(true);  // else keep-alive requests stall for about 44 ms
    s.set_keep_alive_max_count(1000);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        impl_->Handle(req, res);
    };
    s.Get(".*", handler);
    s.Post(".*", handler);
    s.Put(".*", handler);
    s.Delete(".*", handler);
    s.Patch(".*", handler);
    s.Options(".*", handler);
    // Binding is separate from listening, so the port is known before the thread starts and Url
    // works as soon as the constructor returns.
    impl_->port = s.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) throw std::runtime_error("the loopback server cannot bind");
    impl_->thread = std::thread([&s] { s.listen_after_bind(); });
    // A stop before the thread is listening would be lost, and the join would wait forever.
    while (!s.is_running())
        std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
    // Comes before the stop, because a handler still waiting in RouteHanging would hold up the
    // join.
    Release();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

int LoopbackServer::port() const {
    return impl_->port;
}

std::string LoopbackServer::Url(std::string_view pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + std::string(pathAndQuery);
}

void LoopbackServer::Route(std::string path, Reply reply) {
    impl_->Add(std::move(path),
               [reply = std::move(reply)](const RecordedRequest&, httplib::Response& res) {
                   Answer(reply, res);
               });
}

void LoopbackServer::Route(std::string path, Handler handler) {
    // The handler is called on a server thread, so anything it shares with the test needs its own
    // synchronisation.
    impl_->Add(std::move(path),
               [handler = std::move(handler)](const RecordedRequest& r, httplib::Response& res) {
                   Answer(handler(r), res);
               });
}

void LoopbackServer::RouteDelayed(std::string path, std::chrono::milliseconds delay, Reply reply) {
    impl_->Add(std::move(path),
               [delay, reply = std::move(reply)](const RecordedRequest&, httplib::Response& res) {
                   std::this_thread::sleep_for(delay);  // the server's wait, not the test's
                   Answer(reply, res);
               });
}

void LoopbackServer::RouteHanging(std::string path) {
    Impl* impl = impl_.get();
    impl_->Add(std::move(path), [impl](const RecordedRequest&, httplib::Response& res) {
        std::unique_lock lock(impl->mutex);
        // The wait gives up the mutex, so other requests go on meanwhile. The predicate covers
        // spurious wake-ups and a Release that came before the request.
        impl->released.wait(lock, [impl] { return impl->releasedFlag; });
        Answer(Reply::Text("released", 503), res);
    });
}

void LoopbackServer::RouteCutOff(std::string path, std::string start, std::size_t declaredLength) {
    impl_->Add(std::move(path), [start = std::move(start), declaredLength](const RecordedRequest&,
                                                                           httplib::Response& res) {
        res.status = 200;
        // The provider runs after this responder has returned, so it holds its own copy of the
        // text. With start "abc" and a declared length of 10, the client is promised 10 bytes and
        // gets 3.
        res.set_content_provider(declaredLength, "application/octet-stream",
                                 [start](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset == 0) sink.write(start.data(), start.size());
                                     return false;  // closes the connection mid-body
                                 });
    });
}

void LoopbackServer::RouteChunked(std::string path, std::string body) {
    impl_->Add(
        std::move(path), [body = std::move(body)](const RecordedRequest&, httplib::Response& res) {
            res.status = 200;
            res.set_chunked_content_provider("text/plain", [body](size_t offset,
                                                                  httplib::DataSink& sink) {
                // A body of 10,000 bytes goes out as 4096, 4096 and 1808, and the call at offset
                // 10,000 ends it. An empty body ends on the first call.
                if (offset >= body.size()) {
                    sink.done();
                } else {
                    sink.write(body.data() + offset, std::min<size_t>(4096, body.size() - offset));
                }
                return true;
            });
        });
}

void LoopbackServer::Release() {
    {
        // Set under the mutex, so a handler between testing the flag and falling asleep cannot
        // miss the notification.
        std::lock_guard lock(impl_->mutex);
        impl_->releasedFlag = true;
    }
    impl_->released.notify_all();
}

std::vector<RecordedRequest> LoopbackServer::requests() const {
    // Returns a copy taken under the lock, which later requests do not change.
    std::lock_guard lock(impl_->mutex);
    return impl_->recorded;
}

std::vector<RecordedRequest> LoopbackServer::RequestsTo(std::string_view path) const {
    std::lock_guard lock(impl_->mutex);
    std::vector<RecordedRequest> matching;
    // Compares the path only, so "/a" also finds a request for "/a?x=1".
    for (const RecordedRequest& r : impl_->recorded)
        if (r.path == path) matching.push_back(r);
    return matching;
}

int RefusingPort() {
    // Bind a port, then let it go without listening: nothing answers there until it is reused,
    // and the kernel does not hand a just-freed port out again at once.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname then reads back which port it gave.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(fd);
        throw std::runtime_error("bind");
    }
    close(fd);
    // The port is held in network byte order and has to be converted for the caller.
    return ntohs(addr.sin_port);
}

}  // namespace testing_support

// WebRequest: HTTP(S) requests that complete in a later frame, never blocking one.
//
//     engine::Routine FetchConfig(std::string url) {
//         auto request = engine::WebRequest::Get(url);
//         request.SetRequestHeader("Pragma", "no-cache");
//         request.SetTimeout(30);
//         co_await request.Send();
//         if (request.result() == engine::WebResult::ConnectionError) { ... request.error() ... }
//         Apply(request.text());
//     }
//
// A `WebRequest` is a handle to shared state: copies see the same request, and a request whose
// every handle is dropped still runs to its end (a fire-and-forget POST is sent) without harm.
// The engine's `WebService` drives all of them through one libcurl multi handle, polled without
// waiting at the start of every frame; a request sent in one frame is seen done at the earliest
// in the next.
//
// Requests are made, sent and read on the main thread, like everything else of the engine.
//
// Transfers: no signals (SIGPIPE is ignored process-wide), a connect time-out and a total
// time-out, a response size cap, redirects only when asked for, HTTPS with peer and host
// verification, only http and https, and proxies only when configured (the environment's proxy
// variables are ignored).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Subsystem.h"
#include "engine/Texture.h"

namespace engine {

/// How a request ended.
enum class WebResult {
    InProgress,
    Success,
    /// No answer: refused, name not resolved, timed out, cut off, TLS failure...
    ConnectionError,
    /// An answer with an HTTP status of 400 or more.
    ProtocolError,
    /// An answer that could not be used: over the size cap, or not a decodable image.
    DataProcessingError,
};

/// The member's name, e.g. "ConnectionError".
[[nodiscard]] const char* WebResultName(WebResult result) noexcept;

/// Fields of a URL-encoded form: UTF-8, kept in insertion order, duplicates kept.
class WebForm {
  public:
    void AddField(std::string name, std::string value) {
        fields_.emplace_back(std::move(name), std::move(value));
    }
    void AddField(std::string name, int value) { AddField(std::move(name), std::to_string(value)); }

    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& fields() const {
        return fields_;
    }
    [[nodiscard]] bool empty() const { return fields_.empty(); }
    /// "name=value&name=value", each part `UrlEncode`d: the body of a form POST.
    [[nodiscard]] std::string Encode() const;

  private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

struct WebRequestState;

class WebRequest {
  public:
    /// A GET of `url`.
    [[nodiscard]] static WebRequest Get(std::string url);
    /// A POST of `form` as application/x-www-form-urlencoded.
    [[nodiscard]] static WebRequest Post(std::string url, const WebForm& form);
    /// A POST of `body` as it is, sent with the header "Content-Type: `contentType`"
    /// (line-separated hits, a JSON document...).
    [[nodiscard]] static WebRequest PostBody(std::string url, std::string body,
                                             std::string_view contentType);
    /// A GET whose body is decoded (PNG or JPEG) into `texture()`.
    [[nodiscard]] static WebRequest GetTexture(std::string url);

    /// Adds a request header. A name or value that would break the header block (line breaks,
    /// a colon in the name...) is refused with a log line. Before `Send` only.
    void SetRequestHeader(std::string_view name, std::string_view value);
    /// Total time-out in whole seconds; 0 (the default) means the engine's default
    /// (`WebService::kDefaultTimeout`). Before `Send` only.
    void SetTimeout(int seconds);
    [[nodiscard]] int timeout() const;
    /// Follows up to `maxRedirects` redirects (off unless asked for). Before `Send` only.
    void SetFollowRedirects(int maxRedirects);
    /// Overrides the service's response size cap for this request, in bytes.
    void SetMaxResponseBytes(std::size_t bytes);

    /// Starts the request on the running engine's `WebService`. Returns this request, which a
    /// routine can `co_await`. Sending twice is a programmer error.
    WebRequest& Send();

    [[nodiscard]] const std::string& url() const;
    [[nodiscard]] const std::string& method() const;

    // The answer. Until the request is done each reads as empty (no error, status 0, no
    // headers, no body, no texture), whatever of the transfer has arrived: read them once it
    // is. What they return then stays valid while a handle to the request lives.

    /// Done: ended in any way. Both spellings, the second for `co_await`.
    [[nodiscard]] bool isDone() const;
    [[nodiscard]] bool IsDone() const { return isDone(); }
    [[nodiscard]] WebResult result() const;
    /// Why it did not succeed; empty on success. For a protocol error it is the status line.
    [[nodiscard]] const std::string& error() const;
    /// The HTTP status; 0 when no answer came.
    [[nodiscard]] long responseCode() const;
    /// The answer's status line, e.g. "HTTP/1.1 200 OK"; empty when no answer came.
    [[nodiscard]] const std::string& statusLine() const;
    /// The value of a response header, the name compared without case; repeated headers are
    /// joined with ", ".
    [[nodiscard]] std::optional<std::string> GetResponseHeader(std::string_view name) const;
    /// Every response header in the order received.
    [[nodiscard]] const WebHeaders& responseHeaders() const;
    /// The body as text (the bytes as they came).
    [[nodiscard]] const std::string& text() const;
    /// The body's bytes.
    [[nodiscard]] std::span<const std::uint8_t> data() const;
    /// The decoded image of a texture request that succeeded; null otherwise.
    [[nodiscard]] const TexturePtr& texture() const;

  private:
    friend class WebService;
    explicit WebRequest(std::shared_ptr<WebRequestState> state) : state_(std::move(state)) {}
    std::shared_ptr<WebRequestState> state_;
};

/// The engine's driver of every request: a subsystem whose BeginFrame moves transfers on and
/// completes those that ended.
class WebService final : public Subsystem {
  public:
    /// The total time-out of a request without one of its own.
    static constexpr int kDefaultTimeout = 60;
    /// Time to set up a connection (name, TCP and TLS), in seconds.
    static constexpr int kConnectTimeout = 15;
    /// The response size cap, in bytes.
    static constexpr std::size_t kDefaultMaxResponseBytes = 32u << 20;

    WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;
    /// Requests still in flight end as connection errors ("aborted").
    ~WebService() override;

    /// A proxy for every request ("http://host:port"); empty (the default) is none, whatever
    /// the environment says.
    void SetProxy(std::string proxy);
    void SetMaxResponseBytes(std::size_t bytes);
    /// CA bundle file for HTTPS peer verification; empty is the system's.
    void SetCaFile(std::string file);

    /// Requests in flight: on the wire, or ended and not yet seen by a frame (a request that
    /// ends in the frame that sent it is done from the next frame on).
    [[nodiscard]] std::size_t active() const;
    /// Requests whose transfer is still on the wire. Once the frames have stopped (after the
    /// quit) this is what is left to wait for: an ended request is never seen as done then.
    [[nodiscard]] std::size_t transfers() const;

    /// Blocks for network activity up to `limit`, for loops that have nothing else to do
    /// between frames (headless runs, tests); the frame loop itself never waits.
    void WaitForActivity(std::chrono::milliseconds limit);

    void BeginFrame() override;

  private:
    friend class WebRequest;
    void Start(const std::shared_ptr<WebRequestState>& state);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

/*
 * Runs HTTP requests over libcurl's multi interface without blocking the frame. A WebRequest is a
 * handle on a shared WebRequestState; Send passes that state to the engine's WebService, which
 * prepares a transfer and keeps the state in flight. BeginFrame moves the transfers on, and
 * libcurl calls OnHeader and OnBody from inside it to fill the state. Finish then turns the
 * outcome into a result, and End publishes it by setting done, in a later frame than the one that
 * sent it. Until then the getters show nothing of the answer.
 */
#include "engine/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <csignal>
#include <cstring>
#include <limits>
#include <mutex>

#include "engine/Encoding.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

const char* WebResultName(WebResult result) noexcept {
    switch (result) {
        case WebResult::InProgress:
            return "InProgress";
        case WebResult::Success:
            return "Success";
        case WebResult::ConnectionError:
            return "ConnectionError";
        case WebResult::ProtocolError:
            return "ProtocolError";
        case WebResult::DataProcessingError:
            return "DataProcessingError";
    }
    return "?";
}

std::string WebForm::Encode() const {
    std::string body;
    for (const auto& [name, value] : fields_) {
        // The separator depends on the body so far, not on an index: the first pair adds at least
        // "=", so a second pair finds it non-empty.
        if (!body.empty()) body.push_back('&');
        body += UrlEncode(name);
        body.push_back('=');
        body += UrlEncode(value);
    }
    return body;
}

// Shared by the handle and the service. The service holds its own shared_ptr while a request is
// pending, so the handle may be dropped in the meantime. libcurl keeps raw pointers into this
// object (body, errorBuffer, the object itself as callback context), so it has to stay at one
// address until the transfer is released.
struct WebRequestState {
    // What to send.
    std::string url;
    std::string method = "GET";
    std::string body;
    bool texture = false;
    WebHeaders requestHeaders;
    int timeout = 0;
    // Zero means redirects are not followed; a 302 is then the final answer.
    int maxRedirects = 0;
    // Empty means the service's own limit applies, which Prepare looks up when the request starts.
    std::optional<std::size_t> maxBytes;

    // Progress.
    bool sent = false;
    bool done = false;           // published: what callers see
    std::int64_t sentFrame = 0;  // completion is published in a later frame than this

    // The answer.
    WebResult result = WebResult::InProgress;
    std::string error;
    long code = 0;
    std::string statusLine;
    WebHeaders headers;
    std::string response;
    TexturePtr image;

    // The transfer, while in flight.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    // The limit in force for this transfer, settled once in Prepare, so a later change to the
    // service's limit does not reach a running request.
    std::size_t cap = 0;
    // Tells Finish that OnBody stopped the transfer on purpose, because libcurl reports that only
    // as a general write error.
    bool overCap = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still points at the header list, which libcurl does
    // not copy. Both pointers are cleared, so a second call does nothing; End relies on that when
    // it handles a request twice.
    void ReleaseTransfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
        easy = nullptr;
        headerList = nullptr;
    }
    ~WebRequestState() { ReleaseTransfer(); }
};

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first, which also keeps std::equal from reading past the end of b.
    // The cast matters because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// A header name is an HTTP token.
bool IsToken(std::string_view name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return std::isalnum(c) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
    });
}

// A line break would end the header early and turn the rest of the value into another header, and
// a null byte would cut the text short when it is passed on as a C string.
bool IsHeaderValue(std::string_view value) {
    return std::none_of(value.begin(), value.end(),
                        [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// libcurl's write callback, called with successive pieces of the body. Returning anything but the
// number of bytes offered makes libcurl end the transfer with CURLE_WRITE_ERROR.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto* s = static_cast<WebRequestState*>(context);
    const std::size_t n = size * count;
    // Checked before appending, so the stored body never exceeds the cap: with a cap of 10 and 8
    // bytes held, a piece of 4 is refused whole.
    if (s->response.size() + n > s->cap) {
        s->overCap = true;
        return 0;  // stops the transfer
    }
    s->response.append(data, n);
    return n;
}

// libcurl's header callback, called once per complete header line, with the line ending included
// and no terminating null. The blank line that closes the headers has no colon and falls through
// all the branches.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* context) {
    auto* s = static_cast<WebRequestState*>(context);
    const std::size_t n = size * count;
    const std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        // A new answer (after a 100 Continue or a followed redirect): only the last one counts.
        s->statusLine = Trim(line);
        s->headers.clear();
    } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        if (!s->headers.empty()) {  // an old-style folded continuation
            s->headers.back().second += ' ';
            s->headers.back().second += Trim(line);
        }
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        // Splits at the first colon only, so "Date: 10:20" gives the name "Date" and the value
        // "10:20". Repeated names stay as separate entries; GetResponseHeader joins them.
        s->headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return n;
}

// Called from the WebService constructor before any other libcurl function, as the global setup
// has to come first. The flag keeps it to one run even when several services are made.
void OnceForTheProcess() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // A peer closing a socket must not kill the game; libcurl's own guard is off with
        // CURLOPT_NOSIGNAL, which the threaded resolver wants.
        std::signal(SIGPIPE, SIG_IGN);
    });
}

}  // namespace

// The handle.

WebRequest WebRequest::Get(std::string url) {
    auto s = std::make_shared<WebRequestState>();
    s->url = std::move(url);
    return WebRequest(std::move(s));
}

// Sets no Content-Type: for a POST without one libcurl sends application/x-www-form-urlencoded,
// which is the format Encode produces.
WebRequest WebRequest::Post(std::string url, const WebForm& form) {
    auto s = std::make_shared<WebRequestState>();
    s->url = std::move(url);
    s->method = "POST";
    s->body = form.Encode();
    return WebRequest(std::move(s));
}

WebRequest WebRequest::PostBody(std::string url, std::string body, std::string_view contentType) {
    auto s = std::make_shared<WebRequestState>();
    s->url = std::move(url);
    s->method = "POST";
    s->body = std::move(body);
    WebRequest request(std::move(s));
    // Goes through the checked setter, so an invalid content type is logged and left out, and a
    // later SetRequestHeader can replace this one.
    request.SetRequestHeader("Content-Type", contentType);
    return request;
}

// An ordinary GET whose body Finish decodes as an image; a body that cannot be decoded gives
// DataProcessingError.
WebRequest WebRequest::GetTexture(std::string url) {
    WebRequest r = Get(std::move(url));
    r.state_->texture = true;
    return r;
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    assert(!state_->sent && "headers are set before Send");
    // A refused header is logged and skipped, and the request itself can still be sent without it.
    if (!IsToken(name) || !IsHeaderValue(value)) {
        Log::Error("web request " + state_->url + ": refused the request header \"" +
                   std::string(name) + "\" (not a valid name or value)");
        return;
    }
    for (auto& [n, v] : state_->requestHeaders) {
        // Header names ignore case, so setting "content-type" after "Content-Type" replaces the
        // value and keeps the first spelling, and the header is not sent twice.
        if (EqualsNoCase(n, name)) {
            v = value;
            return;
        }
    }
    state_->requestHeaders.emplace_back(name, value);
}

void WebRequest::SetTimeout(int seconds) {
    // Negative values become zero, which Prepare reads as the default timeout and not as
    // unlimited.
    state_->timeout = std::max(0, seconds);
}

int WebRequest::timeout() const {
    return state_->timeout;
}

void WebRequest::SetFollowRedirects(int maxRedirects) {
    state_->maxRedirects = std::max(0, maxRedirects);
}

void WebRequest::SetMaxResponseBytes(std::size_t bytes) {
    state_->maxBytes = bytes;
}

WebRequest& WebRequest::Send() {
    assert(!state_->sent && "a request is sent once");
    Engine* engine = Engine::TryCurrent();
    // With no service there is no later frame to publish in, so the request ends here at once and
    // a caller that polls isDone does not wait forever.
    if (!engine) {
        state_->sent = state_->done = true;
        state_->result = WebResult::ConnectionError;
        state_->error = "no engine is running";
        Log::Error("web request " + state_->url + ": " + state_->error);
        return *this;
    }
    engine->web().Start(state_);
    return *this;
}

const std::string& WebRequest::url() const {
    return state_->url;
}
const std::string& WebRequest::method() const {
    return state_->method;
}
bool WebRequest::isDone() const {
    return state_->done;
}
WebResult WebRequest::result() const {
    // The stored result may already be final while done is still false, hence the test on done.
    return state_->done ? state_->result : WebResult::InProgress;
}
// The answer is filled in as the transfer goes and may be complete a frame before it is
// published; until then callers see none of it, so every reader sees the end in the same frame.
namespace {
// The getters return references, so the "not yet" answers need objects that outlive the call.
const std::string kNoText;
const WebHeaders kNoHeaders;
const TexturePtr kNoTexture;
}  // namespace

const std::string& WebRequest::error() const {
    return state_->done ? state_->error : kNoText;
}
long WebRequest::responseCode() const {
    return state_->done ? state_->code : 0;
}
const std::string& WebRequest::statusLine() const {
    return state_->done ? state_->statusLine : kNoText;
}
const WebHeaders& WebRequest::responseHeaders() const {
    return state_->done ? state_->headers : kNoHeaders;
}
const std::string& WebRequest::text() const {
    return state_->done ? state_->response : kNoText;
}
// The span looks into the stored body and copies nothing, so it must not be used after the
// request's state is gone.
std::span<const std::uint8_t> WebRequest::data() const {
    const std::string& body = text();
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}
const TexturePtr& WebRequest::texture() const {
    return state_->done ? state_->image : kNoTexture;
}

// Joins repeated headers in the order received: values "a" and "b" give "a, b". A header that is
// absent gives nullopt, which differs from one that is present with an empty value.
std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    std::optional<std::string> value;
    for (const auto& [n, v] : responseHeaders()) {
        if (!EqualsNoCase(n, name)) continue;
        if (value) {
            *value += ", ";
            *value += v;
        } else {
            value = v;
        }
    }
    return value;
}

// The service.

struct WebService::Impl {
    CURLM* multi = nullptr;
    // Requests whose easy handle is attached to multi. Start adds them, and BeginFrame takes them
    // out when libcurl reports the end.
    std::vector<std::shared_ptr<WebRequestState>> inFlight;
    std::vector<std::shared_ptr<WebRequestState>> ended;  // complete, not yet published
    std::string proxy;
    std::string caFile;
    std::size_t maxBytes = kDefaultMaxResponseBytes;

    // Ends a request: the outcome is read, the transfer released, and the end published now
    // unless it came in the very frame the request was sent.
    void End(const std::shared_ptr<WebRequestState>& s, std::int64_t frame) {
        s->ReleaseTransfer();
        // A request sent in frame 10 that fails at once has 10 > 10 false and waits in ended;
        // BeginFrame in frame 11 calls End again, and this time it is published.
        if (frame > s->sentFrame) {
            s->done = true;
        } else {
            ended.push_back(s);
        }
    }

    // Records the outcome but does not publish it; that is left to End.
    void Fail(WebRequestState& s, WebResult result, std::string error) {
        s.result = result;
        s.error = std::move(error);
        Log::Write(LogType::Log, "web", s.method + " " + s.url + ": " + s.error);
    }

    // Turns libcurl's result and the HTTP status into a WebResult. Must run before End, which
    // releases the easy handle read here. The order of the tests matters: the cap comes before
    // other transfer errors, and the status counts only when the transfer itself worked.
    void Finish(WebRequestState& s, CURLcode rc) {
        if (s.easy) curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &s.code);
        // Two ways to pass the cap: libcurl refuses a size it knows to be too large, or OnBody
        // stops a body that grows past it.
        if (rc == CURLE_FILESIZE_EXCEEDED || (rc == CURLE_WRITE_ERROR && s.overCap)) {
            Fail(s, WebResult::DataProcessingError,
                 "the response is larger than the cap of " + std::to_string(s.cap) + " bytes");
        } else if (rc != CURLE_OK) {
            // libcurl's buffer holds the more precise text when it wrote one; otherwise the
            // general text for the code is used.
            Fail(s, WebResult::ConnectionError,
                 s.errorBuffer[0] ? std::string(s.errorBuffer) : curl_easy_strerror(rc));
        } else if (s.code >= 400) {
            // Only the result changes. The headers and the body of a 404, for example, stay
            // readable through the getters.
            Fail(s, WebResult::ProtocolError,
                 s.statusLine.empty() ? "HTTP " + std::to_string(s.code) : s.statusLine);
        } else if (s.texture) {
            auto image = DecodeImage(std::span(
                reinterpret_cast<const std::uint8_t*>(s.response.data()), s.response.size()));
            if (image) {
                s.image = std::move(image).value();
                s.result = WebResult::Success;
            } else {
                Fail(s, WebResult::DataProcessingError, image.error());
            }
        } else {
            s.result = WebResult::Success;
        }
    }

    // Builds the transfer; an error text when it cannot be.
    std::string Prepare(WebRequestState& s) {
        // On any early return below, the caller must pass the state to End to release what was
        // made so far. Attaching to multi is the last step, so a failed transfer is never attached
        // and can be cleaned up directly.
        s.easy = curl_easy_init();
        if (!s.easy) return "cannot make a transfer";
        CURL* e = s.easy;
        s.cap = s.maxBytes.value_or(maxBytes);
        // libcurl takes zero as no limit at all, so zero is replaced by the default here. The
        // limit covers the whole transfer, and the connect timeout below is held to no more than
        // this.
        const long total = s.timeout > 0 ? s.timeout : kDefaultTimeout;
        bool ok = true;
        // Remembers whether any option failed, so a single test after the last one is enough.
        auto set = [&](CURLcode rc) { ok = ok && rc == CURLE_OK; };
        set(curl_easy_setopt(e, CURLOPT_URL, s.url.c_str()));
        set(curl_easy_setopt(e, CURLOPT_PRIVATE, &s));
        set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s.errorBuffer));
        set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
        set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
        set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
        set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, std::min<long>(kConnectTimeout, total)));
        set(curl_easy_setopt(e, CURLOPT_TIMEOUT, total));
        set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, s.maxRedirects > 0 ? 1L : 0L));
        set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(s.maxRedirects)));
        set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
        set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
        // Without a file libcurl keeps its built-in choice of certificate authorities; peer and
        // host checks are on in both cases.
        if (!caFile.empty()) set(curl_easy_setopt(e, CURLOPT_CAINFO, caFile.c_str()));
        // An empty proxy turns off the environment's proxy variables too.
        set(curl_easy_setopt(e, CURLOPT_PROXY, proxy.c_str()));
        // A size_t can hold more than curl_off_t, and a plain cast of a huge cap would turn
        // negative. The cap in OnBody still counts the bytes that really arrive, since a response
        // need not announce its length.
        const auto capLimit = static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max());
        set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                             static_cast<curl_off_t>(std::min(s.cap, capLimit))));
        set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody));
        set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &s));
        set(curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader));
        set(curl_easy_setopt(e, CURLOPT_HEADERDATA, &s));
        // libcurl does not copy the POST body, so s.body must stay unchanged until the transfer
        // ends. Passing its size explicitly keeps bodies with null bytes whole.
        if (s.method == "POST") {
            set(curl_easy_setopt(e, CURLOPT_POST, 1L));
            set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                 static_cast<curl_off_t>(s.body.size())));
            set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, s.body.data()));
            // No "Expect: 100-continue" round trip before larger bodies.
            s.headerList = curl_slist_append(s.headerList, "Expect:");
        }
        for (const auto& [name, value] : s.requestHeaders) {
            // "Name;" is how libcurl sends a header with an empty value.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            // On failure curl_slist_append returns null and leaves the old list alone, so the
            // result is checked before it replaces headerList; otherwise the old nodes would be
            // lost.
            curl_slist* grown = curl_slist_append(s.headerList, line.c_str());
            if (!grown) return "cannot add a request header";
            s.headerList = grown;
        }
        if (s.headerList) set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, s.headerList));
        if (!ok) return "libcurl refused an option";
        if (curl_multi_add_handle(multi, e) != CURLM_OK) return "cannot start the transfer";
        return {};
    }
};

WebService::WebService() : impl_(std::make_unique<Impl>()) {
    OnceForTheProcess();
    impl_->multi = curl_multi_init();
}

// Gives unfinished requests a final state, so handles that outlive the service do not wait
// forever. Those in ended already have their outcome and only need publishing.
WebService::~WebService() {
    for (const auto& s : impl_->inFlight) {
        // An easy handle has to leave the multi handle before it is cleaned up, and the multi
        // handle itself goes last.
        curl_multi_remove_handle(impl_->multi, s->easy);
        s->ReleaseTransfer();
        s->result = WebResult::ConnectionError;
        s->error = "aborted: the engine stopped";
        s->done = true;
    }
    for (const auto& s : impl_->ended)
        s->done = true;
    curl_multi_cleanup(impl_->multi);
}

void WebService::SetProxy(std::string proxy) {
    // Read in Prepare, so it affects requests started afterwards and not those already in flight.
    // The same holds for the other two settings below.
    impl_->proxy = std::move(proxy);
}

void WebService::SetMaxResponseBytes(std::size_t bytes) {
    impl_->maxBytes = bytes;
}

void WebService::SetCaFile(std::string file) {
    impl_->caFile = std::move(file);
}

// Counts requests that callers still see as running, including those that have ended but are not
// published yet. transfers() counts only those libcurl is working on.
std::size_t WebService::active() const {
    return impl_->inFlight.size() + impl_->ended.size();
}

std::size_t WebService::transfers() const {
    return impl_->inFlight.size();
}

// Reports nothing to the caller directly: a transfer that cannot be prepared becomes a
// ConnectionError on the request, seen through the same getters as a network failure.
void WebService::Start(const std::shared_ptr<WebRequestState>& state) {
    WebRequestState& s = *state;
    s.sent = true;
    s.sentFrame = Time::frameCount();
    if (std::string error = impl_->multi ? impl_->Prepare(s) : "no transfer driver";
        !error.empty()) {
        impl_->Fail(s, WebResult::ConnectionError, std::move(error));
        impl_->End(state, s.sentFrame);  // seen in the next frame, like any other end
        return;
    }
    // From here the service shares ownership, which keeps the memory libcurl points to alive.
    impl_->inFlight.push_back(state);
}

void WebService::WaitForActivity(std::chrono::milliseconds limit) {
    // curl_multi_poll sleeps for the full time even when it has nothing to watch, so an idle
    // service returns at once instead.
    if (impl_->inFlight.empty() || !impl_->multi) return;
    // Only waits, until a socket is ready or the limit is reached. The data is moved by the next
    // BeginFrame.
    curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(limit.count()), nullptr);
}

// Meant to be called once per frame. Earlier endings are published first, then libcurl does
// whatever it can without blocking, and then the finished transfers are collected.
void WebService::BeginFrame() {
    Impl& m = *impl_;
    const std::int64_t frame = Time::frameCount();
    if (!m.ended.empty()) {
        // Moved out first because End may push a request back onto ended, which would upset a loop
        // over that same vector.
        auto waiting = std::move(m.ended);
        m.ended.clear();
        for (const auto& s : waiting)
            m.End(s, frame);
    }
    if (m.inFlight.empty()) return;

    int running = 0;
    curl_multi_perform(m.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Both values are copied now because the message is no longer valid once its handle is
        // removed from multi.
        CURL* easy = msg->easy_handle;
        const CURLcode rc = msg->data.result;
        const auto it = std::find_if(m.inFlight.begin(), m.inFlight.end(),
                                     [easy](const auto& s) { return s->easy == easy; });
        curl_multi_remove_handle(m.multi, easy);
        if (it == m.inFlight.end()) continue;  // not ours; cannot happen
        // Takes a share of the state before erasing the entry, which may hold the last one; Finish
        // and End still need it.
        const std::shared_ptr<WebRequestState> s = *it;
        m.inFlight.erase(it);
        m.Finish(*s, rc);
        m.End(s, frame);
    }
}

}  // namespace engine

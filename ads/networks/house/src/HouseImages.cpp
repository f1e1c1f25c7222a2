/*
 * Downloads one image for a house ad, checks its declared size, decodes and shrinks it, and hands
 * the texture to a callback. Routines given the same budget object share its running byte total
 * and its flag for the one background decode. Each rejected image ends its routine with a warning,
 * and the callback is not called.
 */
#include "ads/networks/HouseImages.h"

#include <chrono>
#include <future>
#include <span>
#include <utility>

#include "ads/core/LogUtils.h"
#include "engine/Image.h"
#include "engine/ImageScale.h"
#include "engine/Log.h"
#include "engine/Result.h"
#include "engine/WebRequest.h"

namespace MobileAdsSDK {

namespace {

using Decoded = engine::Result<engine::TexturePtr>;

// The span does not own its bytes, so the caller must keep them alive through the call. A decode
// error is passed back unchanged.
Decoded DecodeAndScale(std::span<const std::uint8_t> bytes, int maxWidth, int maxHeight) {
    Decoded texture = engine::DecodeImage(bytes);
    if (!texture) return texture;
    return engine::ScaleDownTo(*texture, maxWidth, maxHeight);
}

void SkipForBound(const std::string& url, const std::string& why) {
    engine::Log::Warning("House ad image " + url + " is skipped: " + why);
}

// Frees the worker when the routine ends, however it ends.
struct WorkerTurn {
    std::shared_ptr<HouseImageBudget> budget;
    ~WorkerTurn() {
        if (budget) budget->decoding = false;
    }
};

}  // namespace

engine::Routine FetchHouseImage(std::string url, std::shared_ptr<HouseImageBudget> budget,
                                std::function<void(engine::TexturePtr)> done) {
    const HouseImageLimits& limits = budget->limits;
    engine::WebRequest request = engine::WebRequest::Get(url);
    request.SetMaxResponseBytes(limits.downloadBytes);
    request.Send();
    co_await request;
    const long status = request.responseCode();
    if (request.result() != engine::WebResult::Success || status < 200 || status >= 300) {
        // Outside input: the entry simply stays without an image, and no retry is made.
        LogUtils::LogWarning(
            "House ad image ", url, " is not used (", engine::WebResultName(request.result()),
            "): ", request.error().empty() ? "HTTP " + std::to_string(status) : request.error());
        co_return;
    }
    // Dimensions are read before any decoding, so an image over the pixel limit is refused without
    // being decoded.
    const engine::Result<engine::ImageSize> size = engine::ReadImageSize(request.data());
    if (!size) {
        LogUtils::LogWarning("House ad image ", url,
                             " is not used (DataProcessingError): ", size.error());
        co_return;
    }
    // Widening before the multiplication keeps large products exact: 50000 x 50000 is
    // 2,500,000,000, past a 32-bit int.
    const std::int64_t pixels = std::int64_t{size->width} * size->height;
    const std::string dimensions = std::to_string(size->width) + "x" + std::to_string(size->height);
    if (pixels > limits.decodePixels) {
        SkipForBound(url,
                     dimensions + " is over " + std::to_string(limits.decodePixels) + " pixels");
        co_return;
    }

    Decoded decoded = Decoded::Error("not decoded");
    // Small images decode right here, without waiting for the worker flag.
    if (pixels <= limits.inFramePixels) {
        decoded = DecodeAndScale(request.data(), budget->maxWidth, budget->maxHeight);
    } else {
        // One decode at a time: the worker's memory is that of one image.
        while (budget->decoding)
            co_await engine::NextFrame{};
        budget->decoding = true;
        // Declared before `work` so that it is destroyed after it: the future first waits for the
        // worker, and only then is the flag cleared for the next image.
        WorkerTurn turn{budget};
        // The request's body stays alive with `request` until the routine ends, which waits
        // for the worker (a future of std::async waits in its destructor too).
        std::future<Decoded> work = std::async(std::launch::async, DecodeAndScale, request.data(),
                                               budget->maxWidth, budget->maxHeight);
        // The zero timeout only polls; calling get() straight away would block the frame until the
        // decode finished.
        while (work.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            co_await engine::NextFrame{};
        decoded = work.get();
    }
    if (!decoded) {
        LogUtils::LogWarning("House ad image ", url,
                             " is not used (DataProcessingError): ", decoded.error());
        co_return;
    }
    engine::TexturePtr texture = std::move(decoded).value();
    const std::size_t bytes = texture->pixels.size();
    // The scaled texture is what counts, and landing exactly on the limit is allowed: with 900
    // used of 1000, 100 more fits and 101 does not.
    if (budget->used + bytes > limits.budgetBytes) {
        SkipForBound(url, std::to_string(texture->width) + "x" + std::to_string(texture->height) +
                              " would take the images past " + std::to_string(limits.budgetBytes) +
                              " bytes");
        co_return;
    }
    // Charged even when `done` is empty.
    budget->used += bytes;
    if (done) done(std::move(texture));
}

}  // namespace MobileAdsSDK

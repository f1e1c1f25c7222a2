// The bounds on the house ads' images, against a loopback server: an image bomb refused from
// its header, a download over the byte cap, an image brought down to the screen's size, the
// budget of all images together, and large images decoded on the worker.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/networks/HouseImages.h"
#include "engine/Image.h"
#include "engine/ImageScale.h"
#include "support/ImageBomb.h"
#include "support/LoopbackServer.h"

using MobileAdsSDK::BaseMobileAdsSDKManager;
using MobileAdsSDK::HouseImageBudget;
using MobileAdsSDK::HouseImageLimits;
using testing_support::LoopbackServer;
using testing_support::Reply;
using testing_support::TestEngine;

namespace {

// Runs the house image fetch as an engine routine against a loopback server, one row per bound,
// and compares the texture handed back, the bytes charged to the shared budget and the log line.
// The rows share the server, while the engine, budget and log recorder are built anew for each, so
// charges don't add up across rows. The scaling that brings a wide image down to the screen is
// then tested directly on a hand-made texture, without the fixture.
class HouseImagesTest : public kit_testing::KitTest {};

// A real PNG, its left half black and its right half white.
std::string HalfWhitePng(int width, int height) {
    engine::Texture2D picture;
    picture.width = width;
    picture.height = height;
    // Four bytes to a pixel; the loop writes the same value to all four, so the left half has a
    // zero fourth byte as well.
    picture.pixels.resize(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                picture.pixels[static_cast<std::size_t>((y * width + x) * 4 + c)] =
                    x < width / 2 ? 0 : 255;
    auto png = engine::EncodePng(picture);
    EXPECT_TRUE(png.ok()) << png.error();
    return std::string(png->begin(), png->end());
}

TEST_F(HouseImagesTest, EachImageIsHeldToTheBoundsOrSkippedWithALogLine) {
    LoopbackServer server;
    server.Route("/bomb.png", Reply::Bytes(testing_support::PngBomb(8192), "image/png"));
    server.Route("/mid-bomb.png", Reply::Bytes(testing_support::PngBomb(1024), "image/png"));
    server.Route("/wide.png", Reply::Bytes(HalfWhitePng(32, 2), "image/png"));
    server.Route("/small.png", Reply::Bytes(HalfWhitePng(4, 2), "image/png"));
    struct Case {
        const char* label;
        const char* path;
        HouseImageLimits limits;
        std::optional<engine::ImageSize> kept;  // the texture's size; none when skipped
        const char* logged;
    };
    HouseImageLimits byteCap;
    // A 1024x1024 image has 1048576 pixels, under the 8388608 limit, so the pixel check lets it by
    // and the byte cap has to stop it.
    byteCap.downloadBytes = 256;
    HouseImageLimits budget;
    // One byte less than the 4x2 picture needs: 4 * 2 * 4 = 32, so the budget is 31, the number in
    // the expected log line.
    budget.budgetBytes = 4 * 2 * 4 - 1;
    HouseImageLimits worker;
    worker.inFramePixels = 0;
    const std::vector<Case> cases = {
        {"an 8192x8192 bomb", "/bomb.png", {}, std::nullopt, "8192x8192 is over 8388608 pixels"},
        {"over the byte cap", "/mid-bomb.png", byteCap, std::nullopt, "larger than the cap"},
        {"wider than the screen", "/wide.png", {}, engine::ImageSize{16, 2}, nullptr},
        {"over the budget", "/small.png", budget, std::nullopt,
         "would take the images past 31 bytes"},
        {"on the worker", "/wide.png", worker, engine::ImageSize{16, 2}, nullptr},
    };
    for (const Case& c : cases) {
        TestEngine t;
        BaseMobileAdsSDKManager::loggerEnabled = true;
        auto images = std::make_shared<HouseImageBudget>();
        images->limits = c.limits;
        images->maxWidth = 16;
        images->maxHeight = 16;
        kit_testing::LogRecorder log;
        engine::TexturePtr got;
        bool ended = false;
        // The lambda captures nothing: its temporary object is gone once the call returns, while
        // the routine runs on over later frames. The url and budget are parameters taken by value
        // and so live in the routine's frame; the two references point at locals that outlive the
        // wait below.
        BaseMobileAdsSDKManager::Instance().StartRoutine(
            [](std::string url, std::shared_ptr<HouseImageBudget> b, engine::TexturePtr& out,
               bool& end) -> engine::Routine {
                co_await MobileAdsSDK::FetchHouseImage(
                    std::move(url), std::move(b), [&out](engine::TexturePtr tex) { out = tex; });
                end = true;
            }(server.Url(c.path), images, got, ended));
        // A decode on the worker ends in its own time: frames run until it has, each cheap.
        ASSERT_TRUE(t.StepUntilNetwork([&] { return ended; }, 10'000'000)) << c.label;
        if (c.kept) {
            ASSERT_TRUE(got) << c.label;
            EXPECT_EQ(got->width, c.kept->width) << c.label;
            EXPECT_EQ(got->height, c.kept->height) << c.label;
            // The charge is for the scaled texture, 16 * 2 * 4 = 128 bytes, not for the 256 bytes
            // of the 32x2 source.
            EXPECT_EQ(images->used, got->pixels.size()) << c.label;
        } else {
            EXPECT_FALSE(got) << c.label;
            EXPECT_EQ(images->used, 0u) << c.label;
        }
        if (c.logged) {
            EXPECT_TRUE(log.HasSubstring(c.logged)) << c.label;
        }
    }
}

TEST(ImageScale, EachNewPixelIsTheAverageOfThoseItCoversAndAFittingImageIsKept) {
    auto wide = std::make_shared<engine::Texture2D>();
    wide->width = 4;
    wide->height = 1;
    wide->pixels = {0, 0, 0, 0, 100, 100, 100, 100, 200, 200, 200, 200, 255, 255, 255, 255};
    const engine::TexturePtr half = engine::ScaleDownTo(wide, 2, 8);
    ASSERT_EQ(half->width, 2);
    ASSERT_EQ(half->height, 1);
    // The four grey pixels pair up: (0 + 100) / 2 = 50, and (200 + 255) / 2 = 227.5, which is
    // rounded up to 228. The height of 1 is under the bound of 8 and isn't stretched.
    EXPECT_EQ(half->pixels, (std::vector<std::uint8_t>{50, 50, 50, 50, 228, 228, 228, 228}));
    EXPECT_EQ(engine::ScaleDownTo(wide, 4, 1), wide) << "already fits: the same texture";
    // Four pixels don't divide evenly into three, so the size alone is checked: 3 * 1 * 4 = 12
    // bytes.
    const engine::TexturePtr odd = engine::ScaleDownTo(wide, 3, 1);
    EXPECT_EQ(odd->width, 3);
    EXPECT_EQ(odd->pixels.size(), 12u);
}

}  // namespace

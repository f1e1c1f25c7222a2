#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Image.h"
#include "support/TempDir.h"

using testing::HasSubstr;

namespace {

std::span<const std::uint8_t> BytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

engine::Texture2D Gradient(int width, int height) {
    engine::Texture2D t;
    t.width = width;
    t.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            t.pixels.insert(t.pixels.end(),
                            {static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 20),
                             99, static_cast<std::uint8_t>(255 - x)});
    return t;
}

TEST(Image, APngRoundTripKeepsEveryPixelTopRowFirst) {
    const engine::Texture2D picture = Gradient(5, 4);
    auto png = engine::EncodePng(picture);
    ASSERT_TRUE(png.ok()) << png.error();
    auto decoded = engine::DecodeImage(*png);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ((*decoded)->width, 5);
    EXPECT_EQ((*decoded)->height, 4);
    EXPECT_EQ((*decoded)->pixels, picture.pixels);

    testing_support::TempDir dir;
    ASSERT_TRUE(engine::WritePng(picture, dir.path() / "shot.png").ok());
    std::ifstream in(dir.path() / "shot.png", std::ios::binary);
    const std::string onDisk((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(onDisk, std::string(png->begin(), png->end()));
}

TEST(Image, RefusesBytesThatAreNotAnImageWeTakeBeforeDecodingAnyPixel) {
    // A PNG header announcing 100000 x 1 pixels, and nothing after it.
    std::string huge("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\x01\x86\xA0\0\0\0\x01\x08\x06\0\0\0", 29);
    huge += std::string(4, '\0');  // CRC
    const std::string gif = "GIF89a\x01\x00\x01\x00";
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        {"empty", "", "no bytes"},
        {"html", "<html></html>", "neither PNG nor JPEG"},
        {"gif", gif, "neither PNG nor JPEG"},
        {"huge", huge, "beyond 8192 pixels a side"},
        {"truncated png", std::string("\x89PNG\r\n\x1A\n\0\0", 10), "image:"},
    };
    for (const Case& c : cases) {
        auto decoded = engine::DecodeImage(BytesOf(c.bytes));
        ASSERT_FALSE(decoded.ok()) << c.name;
        EXPECT_THAT(decoded.error(), HasSubstr(c.error)) << c.name;
    }
    engine::Texture2D empty;
    EXPECT_FALSE(engine::EncodePng(empty).ok());
}

// A PNG's header names its size, and its compressed data may inflate to far more than that
// size needs: a "1x1" image of a few kilobytes can ask for gigabytes while it is inflated.
TEST(Image, RefusesAPngWhoseDataInflatesBeyondTheSizeItAnnounces) {
    engine::Texture2D black;
    black.width = black.height = 1024;
    black.pixels.assign(1024 * 1024 * 4, 0);
    auto png = engine::EncodePng(black);
    ASSERT_TRUE(png.ok()) << png.error();
    ASSERT_LT(png->size(), 64u * 1024) << "compresses well";
    ASSERT_TRUE(engine::DecodeImage(*png).ok());  // as it is, it is a good image

    // The same data under a header announcing 1x1 pixels (width and height at bytes 16 and 20).
    std::vector<std::uint8_t> bomb = *png;
    for (const size_t at : {16u, 20u}) {
        const std::uint8_t one[] = {0, 0, 0, 1};
        std::copy(std::begin(one), std::end(one), bomb.begin() + static_cast<long>(at));
    }
    auto decoded = engine::DecodeImage(bomb);
    ASSERT_FALSE(decoded.ok()) << "decoded " << (*decoded)->width << "x" << (*decoded)->height;
    EXPECT_THAT(decoded.error(), HasSubstr("larger than a 1x1 image needs"));
}

}  // namespace

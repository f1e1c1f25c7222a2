// The one place that compiles stb_image and stb_image_write, limited to the formats we take.
#include "engine/Image.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

namespace {

// The largest single block stb_image may take while decoding; no limit outside `DecodeImage`.
// A PNG's compressed data is inflated into a buffer that grows until the data ends, whatever
// size the header announced: without a limit a 1 MB "1x1" PNG takes a gigabyte.
thread_local std::size_t tDecodeBlockLimit = std::numeric_limits<std::size_t>::max();

void* DecodeMalloc(std::size_t bytes) {
    return bytes > tDecodeBlockLimit ? nullptr : std::malloc(bytes);
}

void* DecodeRealloc(void* block, std::size_t bytes) {
    return bytes > tDecodeBlockLimit ? nullptr : std::realloc(block, bytes);
}

}  // namespace

#define STBI_MALLOC(bytes) DecodeMalloc(bytes)
#define STBI_REALLOC(block, bytes) DecodeRealloc(block, bytes)
#define STBI_FREE(block) std::free(block)
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

namespace {

bool IsPng(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t kMagic[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() >= sizeof kMagic && std::equal(std::begin(kMagic), std::end(kMagic), b.begin());
}

bool IsJpeg(std::span<const std::uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

Result<ImageSize> ReadImageSize(std::span<const std::uint8_t> bytes) {
    using R = Result<ImageSize>;
    if (bytes.empty()) return R::Error("image: no bytes");
    if (!IsPng(bytes) && !IsJpeg(bytes)) return R::Error("image: neither PNG nor JPEG");
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        return R::Error("image: too many bytes");
    }
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                               &channels)) {
        return R::Error(std::string("image: ") + stbi_failure_reason());
    }
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        return R::Error("image: " + std::to_string(width) + "x" + std::to_string(height) +
                        " is beyond " + std::to_string(kMaxImageSide) + " pixels a side");
    }
    return ImageSize{width, height};
}

Result<TexturePtr> DecodeImage(std::span<const std::uint8_t> bytes) {
    using R = Result<TexturePtr>;
    const Result<ImageSize> size = ReadImageSize(bytes);
    if (!size) return size.status();
    const int length = static_cast<int>(bytes.size());
    int width = size->width, height = size->height, channels = 0;
    // Every block a decoder of an image this size needs (the pixels at 16 bits a channel, the
    // inflated PNG data, JPEG planes padded to whole blocks) fits in 16 bytes a pixel of the
    // padded size, plus room for the decoder's own tables.
    const auto padded = [](int side) { return (static_cast<std::size_t>(side) + 63) / 32 * 32; };
    tDecodeBlockLimit = 16 * padded(width) * padded(height) + (std::size_t{1} << 20);
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    tDecodeBlockLimit = std::numeric_limits<std::size_t>::max();
    if (!pixels) {
        const std::string reason = stbi_failure_reason();
        return R::Error(reason == "outofmem"
                            ? "image: its data is larger than a " + std::to_string(width) + "x" +
                                  std::to_string(height) + " image needs"
                            : "image: " + reason);
    }
    auto texture = std::make_shared<Texture2D>();
    texture->width = width;
    texture->height = height;
    texture->pixels.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return TexturePtr(std::move(texture));
}

Result<std::vector<std::uint8_t>> EncodePng(const Texture2D& texture) {
    using R = Result<std::vector<std::uint8_t>>;
    if (texture.width <= 0 || texture.height <= 0 ||
        texture.pixels.size() != static_cast<size_t>(texture.width) * texture.height * 4) {
        return R::Error("PNG: the texture has no pixels or the wrong number of them");
    }
    std::vector<std::uint8_t> out;
    if (!stbi_write_png_to_func(AppendBytes, &out, texture.width, texture.height, 4,
                                texture.pixels.data(), texture.width * 4)) {
        return R::Error("PNG: encoding failed");
    }
    return out;
}

Status WritePng(const Texture2D& texture, const std::filesystem::path& file) {
    auto png = EncodePng(texture);
    if (!png) return png.status();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()),
              static_cast<std::streamsize>(png->size()));
    out.close();
    if (!out) return Status::Error("PNG: cannot write " + file.string());
    return Status::Ok();
}

}  // namespace engine

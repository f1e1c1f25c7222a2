// The one place that compiles stb_image and stb_image_write, limited to the formats we take.
#include "engine/Image.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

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
    // The size test comes first, so a buffer shorter than the signature is never read past its
    // end.
    return b.size() >= sizeof kMagic && std::equal(std::begin(kMagic), std::end(kMagic), b.begin());
}

bool IsJpeg(std::span<const std::uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// Write callback for stb_image_write: context is the vector EncodePng passes in. It appends, since
// the encoder may deliver its output in several pieces.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

Result<TexturePtr> DecodeImage(std::span<const std::uint8_t> bytes) {
    using R = Result<TexturePtr>;
    if (bytes.empty()) return R::Error("image: no bytes");
    if (!IsPng(bytes) && !IsJpeg(bytes)) return R::Error("image: neither PNG nor JPEG");
    // stb takes the length as an int, so this has to precede the cast below.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        return R::Error("image: too many bytes");
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // Reads only the image's header, so the side limit is applied before any memory is spent on
    // decoding pixels.
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        return R::Error(std::string("image: ") + stbi_failure_reason());
    }
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        return R::Error("image: " + std::to_string(width) + "x" + std::to_string(height) +
                        " is beyond " + std::to_string(kMaxImageSide) + " pixels a side");
    }
    // The final 4 forces RGBA output whatever the file holds; channels still receives the file's
    // own count, so the sizes below use 4 instead.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (!pixels) return R::Error(std::string("image: ") + stbi_failure_reason());
    auto texture = std::make_shared<Texture2D>();
    texture->width = width;
    texture->height = height;
    // Widening width first keeps the whole product in size_t. The texture gets its own copy, so
    // stb's buffer can be freed right after.
    texture->pixels.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return TexturePtr(std::move(texture));
}

Result<std::vector<std::uint8_t>> EncodePng(const Texture2D& texture) {
    using R = Result<std::vector<std::uint8_t>>;
    // The encoder trusts the dimensions it is given, so the buffer must match them exactly: a 2x3
    // texture needs 2 * 3 * 4 = 24 bytes.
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
    // Returning before the file is opened leaves an existing file untouched when encoding fails,
    // as opening truncates it.
    if (!png) return png.status();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()),
              static_cast<std::streamsize>(png->size()));
    // Closing flushes buffered data, so the check below also catches late write errors. A failed
    // open ends up there too, because the stream stays in its failed state.
    out.close();
    if (!out) return Status::Error("PNG: cannot write " + file.string());
    return Status::Ok();
}

}  // namespace engine

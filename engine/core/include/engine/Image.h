// Image: PNG and JPEG bytes to textures, and textures to PNG (for screenshots).
//
// Decoding checks the format and the size before any pixel is made, so a hostile download
// cannot ask for gigabytes: only PNG and JPEG are taken, at most `kMaxImageSide` pixels a side,
// and data that would take more memory than an image of the announced size needs (compressed
// data inflating beyond it) is refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/Result.h"
#include "engine/Texture.h"

namespace engine {

/// The longest side, in pixels, that `DecodeImage` accepts.
inline constexpr int kMaxImageSide = 8192;

/// The pixel size an image's header announces.
struct ImageSize {
    int width = 0;
    int height = 0;
};

/// The size in the header of PNG or JPEG bytes, read without decoding a pixel; an error for
/// another format, a broken header or a side beyond `kMaxImageSide`.
[[nodiscard]] Result<ImageSize> ReadImageSize(std::span<const std::uint8_t> bytes);

/// Decodes PNG or JPEG bytes into an RGBA texture.
[[nodiscard]] Result<TexturePtr> DecodeImage(std::span<const std::uint8_t> bytes);
/// The texture as PNG bytes.
[[nodiscard]] Result<std::vector<std::uint8_t>> EncodePng(const Texture2D& texture);
/// Writes the texture as a PNG file.
[[nodiscard]] Status WritePng(const Texture2D& texture, const std::filesystem::path& file);

}  // namespace engine

// surfacegen: writes the surfaces' textures (surfaces/SurfaceImage.h) as PNG files into a
// folder, one <surface>.png each, for the renderer to load.
//   build/default/tools/surfaces/surfacegen assets/textures
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Image.h"
#include "surfaces/SurfaceImage.h"

// Turns each surface value from 1 up into a square RGBA image, writes it as a PNG and prints its
// path; exits with 2 on wrong usage, 1 on a failed write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: surfacegen FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    // Passing ec keeps a failure from throwing; a folder that already exists is no error.
    std::filesystem::create_directories(folder, ec);
    for (int i = 1; i < engine::kSurfaceCount; ++i) {
        const auto surface = static_cast<engine::Surface>(i);
        const surfaces::SurfaceImage image = surfaces::MakeSurfaceImage(surface);
        engine::Texture2D texture;
        // One side serves both ways: asphalt's 512 goes with 512 * 512 * 4 = 1048576 bytes of
        // pixels.
        texture.width = texture.height = image.side;
        texture.pixels = image.pixels;
        const std::filesystem::path file =
            folder / (std::string(engine::SurfaceName(surface)) + ".png");
        if (const engine::Status s = engine::WritePng(texture, file); !s) {
            std::fprintf(stderr, "surfacegen: cannot write %s: %s\n", file.c_str(),
                         s.error().c_str());
            // Stops at the first failure; files written in earlier rounds stay.
            return 1;
        }
        std::printf("%s\n", file.c_str());
    }
    return 0;
}

/*
 * Assembles a PNG by hand from its signature and three chunks. The pixel data is deflated from one
 * zero row used again and again, so the full image is never held in memory.
 */
#include "support/ImageBomb.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace testing_support {

namespace {

// Most significant byte first, as PNG requires: 8192 becomes 00 00 20 00.
void PutU32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void Chunk(std::string& out, const char* type, const std::string& data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so those two are joined first.
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutU32(out, static_cast<std::uint32_t>(
                    crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

}  // namespace

std::string PngBomb(int side) {
    std::string png = "\x89PNG\r\n\x1A\n";
    std::string header;
    PutU32(header, static_cast<std::uint32_t>(side));
    PutU32(header, static_cast<std::uint32_t>(side));
    // The explicit length keeps the zero bytes, at the first of which a plain C string would end.
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, no interlace
    Chunk(png, "IHDR", header);

    // Each row is a filter byte and `side` zero pixels, all zeros: deflated a row at a time.
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    const std::vector<Bytef> row(static_cast<std::size_t>(side) + 1, 0);
    std::string idat;
    std::vector<Bytef> out(1 << 16);
    // One turn more than there are rows: the last feeds no input and only finishes the stream.
    for (int y = 0; y <= side; ++y) {
        const bool last = y == side;
        z.next_in = const_cast<Bytef*>(row.data());
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        // A full output buffer means deflate may have more to give, so it is called again until
        // some room is left.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            idat.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    Chunk(png, "IDAT", idat);
    Chunk(png, "IEND", "");
    return png;
}

}  // namespace testing_support

// ImageBomb: a real PNG that is small on the wire and huge once decoded (a grey image of
// `side` x `side` pixels, all black: 8192 a side is 64 MB of pixels in some 65 KB), for the
// tests of what a download may cost.
#pragma once

#include <string>

namespace testing_support {

[[nodiscard]] std::string PngBomb(int side);

}  // namespace testing_support

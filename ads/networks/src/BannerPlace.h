// AdapterBanner: where the network adapters put a banner.
#pragma once

#include "ads/core/StorePref.h"

namespace MobileAdsSDK {

/// Banners go to the bottom unless the stored position is exactly the top (0): values other
/// than 0 and 1 count as the bottom.
[[nodiscard]] inline bool BannerAtBottom() {
    return StorePref::BanerPosition() != BannerPosition::TOP;
}

}  // namespace MobileAdsSDK

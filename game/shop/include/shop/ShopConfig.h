// ShopConfig: what a build hands the purchase flow, in one call before the first purchase.
#pragma once

#include <string>

namespace parking::shop {

struct ShopConfig {
    /// Base64 of the store's Ed25519 public key: only receipts it verifies grant anything.
    std::string storePublicKey;
};

/// Gives the purchase flow its settings, replacing what an earlier call gave.
void Configure(ShopConfig config);
/// What the last `Configure` gave.
[[nodiscard]] const ShopConfig& Config();

}  // namespace parking::shop

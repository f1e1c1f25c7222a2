// StoreSettings: how the simulated store behaves, from the content file "store.json":
//
//     {"seed": 1,                      the generator that draws what a press of BUY gives
//      "signingSeed": "<Base64>",      the 32-byte seed of the store's Ed25519 signing key
//      "refundAfter": 259200,          seconds after which a purchase not acknowledged is refunded
//      "pendingDelay": 20,             seconds a pending purchase waits before it is bought
//      "outcomes": {"Bought": 0.9, "Failed": 0.05, "Pending": 0.05},   weights of a BUY press
//      "products": [{"id": "coins_5000", "kind": "consumable", "title": "5,000 COINS",
//                    "price": "$0.99"}, ...]}
//
// The signing key is the store's secret: it is read from here and never logged or written
// anywhere else. A game holds only the public key that goes with it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Result.h"
#include "platform/billing/Billing.h"

namespace platform::billing {

/// What the simulated user's press of BUY (or CANCEL) ends in.
enum class Outcome { Bought, Cancelled, Failed, Pending };

/// "Bought", "Cancelled", "Failed" or "Pending".
[[nodiscard]] const char* OutcomeName(Outcome outcome) noexcept;

struct StoreSettings {
    std::uint64_t seed = 1;
    /// Empty until read: a store without it signs nothing and sells nothing.
    std::vector<std::uint8_t> signingSeed;
    double refundAfter = 3 * 24 * 3600.0;
    double pendingDelay = 20.0;
    /// Weights of Bought, Failed and Pending.
    std::array<double, 3> weights{1.0, 0.0, 0.0};
    std::vector<Product> products;

    /// The settings in `json`; an error names what is wrong (and nothing of the key).
    [[nodiscard]] static engine::Result<StoreSettings> Parse(std::string_view json);
};

}  // namespace platform::billing

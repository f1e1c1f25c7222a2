// ReceiptCheck: whether a purchase is what the store signed. A receipt grants only when its
// signature verifies with the store's public key (Ed25519) over the exact receipt text, and the
// signed text names this app, the purchase's own token and product, and a purchase that is
// bought (not pending). Anything else is refused with the reason.
#pragma once

#include <string>
#include <string_view>

#include "engine/Result.h"
#include "platform/billing/Billing.h"

namespace parking::shop {

struct Receipt {
    std::string orderId;
    std::string productId;
    std::string purchaseToken;
};

/// The signed receipt of `purchase`, or why it grants nothing. `publicKey` is the store's
/// key in Base64; `packageName` the app's package id.
[[nodiscard]] engine::Result<Receipt> CheckReceipt(const platform::billing::Purchase& purchase,
                                                   std::string_view publicKey,
                                                   std::string_view packageName);

}  // namespace parking::shop

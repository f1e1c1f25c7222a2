// Billing: the shapes a mobile billing service hands an app, as the store stand-in gives them.
//
//   Product    what the store sells: an id, a kind (a consumable, bought again and again, or a
//              non-consumable, owned once), a title and a price as the store formats it
//   Purchase   one purchase: its product, its token (unique per purchase), its state (bought or
//              pending), whether the app has acknowledged it, and its receipt: the text the store
//              signed (`originalJson`) with its signature (`signature`, Base64)
//
// A receipt is a JSON object with "orderId", "packageName", "productId", "purchaseTime"
// (milliseconds of the store's clock), "purchaseState" (0 bought, 4 pending), "purchaseToken"
// and "quantity". Only the signature vouches for it: an app checks it with the store's public
// key before it grants anything.
#pragma once

#include <string>

namespace platform::billing {

enum class ProductKind { Consumable, NonConsumable };

struct Product {
    std::string id;
    ProductKind kind = ProductKind::Consumable;
    std::string title;
    /// As the store shows it, currency included ("$0.99").
    std::string price;
};

/// How a request ended, as the store answers it.
enum class ResponseCode {
    Ok,
    UserCanceled,
    Error,
    ItemAlreadyOwned,
    ItemUnavailable,
    /// A flow is on screen already, or the token names no purchase to acknowledge.
    DeveloperError,
};

/// "OK", "USER_CANCELED", "ERROR", "ITEM_ALREADY_OWNED", "ITEM_UNAVAILABLE", "DEVELOPER_ERROR".
[[nodiscard]] const char* ResponseCodeName(ResponseCode code) noexcept;

enum class PurchaseState { Purchased, Pending };

struct Purchase {
    std::string productId;
    std::string purchaseToken;
    PurchaseState state = PurchaseState::Purchased;
    bool acknowledged = false;
    /// The receipt as signed.
    std::string originalJson;
    /// Base64 of the Ed25519 signature of `originalJson`.
    std::string signature;
};

}  // namespace platform::billing

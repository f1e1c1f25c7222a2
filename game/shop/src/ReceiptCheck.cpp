/*
 * Verifies the signature over the raw receipt text first, parses that text second, then compares
 * its fields with the purchase it came with, because the caller grants and records by the
 * purchase's own fields. Each failed step returns its reason, and a Receipt comes back when all of
 * them pass.
 */
#include "shop/ReceiptCheck.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

#include "engine/Encoding.h"

namespace parking::shop {

namespace {

constexpr int kPurchased = 0;

}  // namespace

engine::Result<Receipt> CheckReceipt(const platform::billing::Purchase& purchase,
                                     std::string_view publicKey, std::string_view packageName) {
    // sodium_init returns 1 when the library is already initialised, so repeated calls pass; a
    // negative value means failure.
    if (sodium_init() < 0) return engine::Status::Error("the crypto library cannot start");
    engine::Result<std::string> key = engine::Base64Decode(publicKey);
    // The verify call takes no length for the key or the signature and reads 32 and 64 bytes, so
    // both sizes are checked before it.
    if (!key || key->size() != crypto_sign_PUBLICKEYBYTES)
        return engine::Status::Error("no usable public key of the store is set");
    engine::Result<std::string> signature = engine::Base64Decode(purchase.signature);
    if (!signature || signature->size() != crypto_sign_BYTES)
        return engine::Status::Error("the signature is malformed");
    const std::string& text = purchase.originalJson;
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature->data()),
                                    reinterpret_cast<const unsigned char*>(text.data()),
                                    text.size(),
                                    reinterpret_cast<const unsigned char*>(key->data())) != 0)
        return engine::Status::Error("the signature does not match the receipt");
    Receipt receipt;
    std::string package;
    int state = -1;
    try {
        // at() throws on a missing field and get() on a wrong type; both end in the catch below as
        // a malformed receipt.
        const nlohmann::json signed_ = nlohmann::json::parse(text);
        receipt.orderId = signed_.at("orderId").get<std::string>();
        receipt.productId = signed_.at("productId").get<std::string>();
        receipt.purchaseToken = signed_.at("purchaseToken").get<std::string>();
        package = signed_.at("packageName").get<std::string>();
        state = signed_.at("purchaseState").get<int>();
    } catch (const std::exception& e) {
        return engine::Status::Error(std::string("the signed receipt is malformed: ") + e.what());
    }
    if (package != packageName)
        return engine::Status::Error("the receipt is for another app (" + package + ")");
    // A signed receipt for coins_5000 attached to a purchase of remove_ads stops here.
    if (receipt.productId != purchase.productId)
        return engine::Status::Error("the receipt is for another product (" + receipt.productId +
                                     ")");
    if (receipt.purchaseToken != purchase.purchaseToken)
        return engine::Status::Error("the receipt is for another purchase");
    if (state != kPurchased) return engine::Status::Error("the receipt is not of a bought item");
    return receipt;
}

}  // namespace parking::shop

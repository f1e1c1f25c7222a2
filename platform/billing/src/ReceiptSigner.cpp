/*
 * Derives an Ed25519 key pair from a seed, signs text with the secret half and gives signature and
 * public key as Base64; separately, it draws random purchase tokens. The constructor and the token
 * function each start libsodium themselves, so neither needs the other to have run.
 */
#include "ReceiptSigner.h"

#include <sodium.h>

#include <cassert>

#include "engine/Encoding.h"

namespace platform::billing {

namespace {

// The function-local static runs sodium_init once, even when threads arrive together. A result of
// 1 means already initialised and passes.
void InitSodium() {
    [[maybe_unused]] static const int ready = sodium_init();
    assert(ready >= 0);
}

}  // namespace

ReceiptSigner::ReceiptSigner(std::span<const std::uint8_t> seed) {
    InitSodium();
    assert(seed.size() == crypto_sign_SEEDBYTES);
    crypto_sign_seed_keypair(public_.data(), secret_.data(), seed.data());
}

ReceiptSigner::~ReceiptSigner() {
    sodium_memzero(secret_.data(), secret_.size());
}

std::string ReceiptSigner::Sign(std::string_view text) const {
    std::array<std::uint8_t, crypto_sign_BYTES> signature{};
    crypto_sign_detached(signature.data(), nullptr,
                         reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                         secret_.data());
    return engine::Base64Encode(signature);
}

std::string ReceiptSigner::PublicKey() const {
    return engine::Base64Encode(public_);
}

std::string NewPurchaseToken() {
    InitSodium();
    std::array<std::uint8_t, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (const std::uint8_t b : bytes) {
        // High nibble first: 0x3A becomes "3a".
        token += kHex[b >> 4];
        token += kHex[b & 0xF];
    }
    return token;
}

}  // namespace platform::billing

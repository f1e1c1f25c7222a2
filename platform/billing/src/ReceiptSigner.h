// ReceiptSigner: the store's Ed25519 key, made from the seed of its settings, signing receipts.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::billing {

class ReceiptSigner {
  public:
    /// A signer with the key of `seed` (32 bytes); the secret is wiped when the signer goes.
    explicit ReceiptSigner(std::span<const std::uint8_t> seed);
    ReceiptSigner(const ReceiptSigner&) = delete;
    ReceiptSigner& operator=(const ReceiptSigner&) = delete;
    ~ReceiptSigner();

    /// Base64 of the detached signature of `text`.
    [[nodiscard]] std::string Sign(std::string_view text) const;
    /// Base64 of the public key that checks the signatures.
    [[nodiscard]] std::string PublicKey() const;

  private:
    std::array<std::uint8_t, 32> public_{};
    std::array<std::uint8_t, 64> secret_{};
};

/// A new purchase token: 32 random bytes in hexadecimal.
[[nodiscard]] std::string NewPurchaseToken();

}  // namespace platform::billing

// StoreAccount: what the store knows of the player, kept as a real store keeps it, outside the
// game: every purchase with its receipt, whether it is pending, acknowledged, consumed or
// refunded. It lives in a JSON file of its own, written whole to a temporary file and renamed
// over the old one after every change, so a process killed at any moment leaves the last
// complete account. A file that cannot be read is logged, moved aside as
// `<file>.corrupt-<n>` and the account starts empty; without a file the account lives in
// memory only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/billing/Billing.h"

namespace platform::billing {

struct PurchaseRecord {
    Purchase purchase;
    std::string orderId;
    /// The store's clock (engine local ticks) when it was bought, or when it went pending.
    std::int64_t purchaseTicks = 0;
    /// When a pending purchase turns bought; 0 when it is not pending.
    std::int64_t pendingUntilTicks = 0;
    bool consumed = false;
    bool refunded = false;
};

class StoreAccount {
  public:
    /// An account in memory only.
    StoreAccount() = default;
    /// The account kept in `file` (read now when it exists).
    explicit StoreAccount(std::filesystem::path file);

    [[nodiscard]] const std::vector<PurchaseRecord>& records() const { return records_; }
    [[nodiscard]] std::vector<PurchaseRecord>& records() { return records_; }
    [[nodiscard]] PurchaseRecord* Find(std::string_view token);
    /// A new order id, "GPA.0001-..." style, counted in the account.
    [[nodiscard]] std::string NextOrderId();
    /// Writes the account to its file; false (logged) when it could not.
    bool Save() const;

    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    std::vector<PurchaseRecord> records_;
    std::uint64_t orders_ = 0;
};

}  // namespace platform::billing

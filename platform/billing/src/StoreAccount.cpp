/*
 * Keeps the store's purchase records and order count in memory and mirrors them in one JSON file.
 * The constructor loads that file, or starts empty when it is missing or unreadable. Changes made
 * through Find or NextOrderId stay in memory until Save rewrites the whole file.
 */
#include "platform/billing/StoreAccount.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/Log.h"

namespace platform::billing {

namespace {

constexpr const char* kTag = "Store";

nlohmann::json ToJson(const PurchaseRecord& r) {
    return {{"productId", r.purchase.productId},
            {"purchaseToken", r.purchase.purchaseToken},
            {"pending", r.purchase.state == PurchaseState::Pending},
            {"acknowledged", r.purchase.acknowledged},
            {"originalJson", r.purchase.originalJson},
            {"signature", r.purchase.signature},
            {"orderId", r.orderId},
            {"purchaseTicks", r.purchaseTicks},
            {"pendingUntilTicks", r.pendingUntilTicks},
            {"consumed", r.consumed},
            {"refunded", r.refunded}};
}

// Reads the keys that ToJson writes. A missing key or a wrong type throws, so one incomplete
// record makes the constructor reject the whole account.
PurchaseRecord FromJson(const nlohmann::json& j) {
    PurchaseRecord r;
    r.purchase.productId = j.at("productId").get<std::string>();
    r.purchase.purchaseToken = j.at("purchaseToken").get<std::string>();
    // The file holds only pending or not, so any state other than Pending comes back as Purchased.
    r.purchase.state =
        j.at("pending").get<bool>() ? PurchaseState::Pending : PurchaseState::Purchased;
    r.purchase.acknowledged = j.at("acknowledged").get<bool>();
    r.purchase.originalJson = j.at("originalJson").get<std::string>();
    r.purchase.signature = j.at("signature").get<std::string>();
    r.orderId = j.at("orderId").get<std::string>();
    r.purchaseTicks = j.at("purchaseTicks").get<std::int64_t>();
    r.pendingUntilTicks = j.at("pendingUntilTicks").get<std::int64_t>();
    r.consumed = j.at("consumed").get<bool>();
    r.refunded = j.at("refunded").get<bool>();
    return r;
}

// Takes the first free number, so earlier unreadable files are kept: with ".corrupt-1" present,
// this one becomes ".corrupt-2".
void MoveAside(const std::filesystem::path& file) {
    for (int n = 1;; ++n) {
        std::filesystem::path target = file;
        target += ".corrupt-" + std::to_string(n);
        std::error_code ec;
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::rename(file, target, ec);
        engine::Log::Write(engine::LogType::Error, kTag,
                           ec ? "cannot move the unreadable account aside: " + ec.message()
                              : "moved the unreadable account to " + target.string());
        return;
    }
}

}  // namespace

StoreAccount::StoreAccount(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    try {
        const nlohmann::json root = nlohmann::json::parse(text.str());
        orders_ = root.at("orders").get<std::uint64_t>();
        for (const nlohmann::json& r : root.at("purchases"))
            records_.push_back(FromJson(r));
    } catch (const std::exception& e) {
        engine::Log::Write(engine::LogType::Error, kTag,
                           "the account " + file_.string() + " is unreadable (" + e.what() +
                               "); starting an empty account");
        // The exception may come after the count and some records were read; both are emptied so
        // that no half-loaded account remains.
        records_.clear();
        orders_ = 0;
        // Done here, before a later Save could write over the unreadable file.
        MoveAside(file_);
    }
}

// Gives the record itself, not a copy, so changes through the pointer are what the next Save
// writes. An unknown token gives null.
PurchaseRecord* StoreAccount::Find(std::string_view token) {
    for (PurchaseRecord& r : records_)
        if (r.purchase.purchaseToken == token) return &r;
    return nullptr;
}

// The count goes up before it is printed, so a new account starts at "GPA.0001". Four digits are a
// minimum: 12345 gives "GPA.12345".
std::string StoreAccount::NextOrderId() {
    char id[40];
    std::snprintf(id, sizeof id, "GPA.%04llu", static_cast<unsigned long long>(++orders_));
    return id;
}

// An account without a path lives in memory only, and saving it counts as success.
bool StoreAccount::Save() const {
    if (file_.empty()) return true;
    nlohmann::json root = {{"orders", orders_}, {"purchases", nlohmann::json::array()}};
    for (const PurchaseRecord& r : records_)
        root["purchases"].push_back(ToJson(r));
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::filesystem::path temporary = file_;
    temporary += ".tmp";
    {
        // The text goes to a neighbouring file first, so a failed write leaves the previous
        // account as it was. The block closes the stream before the rename, which some platforms
        // refuse for an open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << root.dump(1);
        // Flushing brings out errors of text still in the buffer, before the old file is replaced.
        if (!out.flush()) {
            engine::Log::Write(engine::LogType::Error, kTag,
                               "cannot write the account " + temporary.string());
            return false;
        }
    }
    std::filesystem::rename(temporary, file_, ec);
    if (ec) {
        engine::Log::Write(engine::LogType::Error, kTag,
                           "cannot replace the account " + file_.string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace platform::billing

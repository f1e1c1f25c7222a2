/*
 * Turns the store's JSON settings into a StoreSettings value and gives outcomes their names. Parse
 * returns either complete settings or an error status: range checks return directly, while
 * exceptions from the JSON library and ParseKind end in its catch.
 */
#include "platform/billing/StoreSettings.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Encoding.h"

namespace platform::billing {

namespace {

constexpr std::size_t kSeedBytes = 32;

// The match is exact, and one unknown kind makes Parse reject all the settings.
ProductKind ParseKind(const std::string& kind) {
    if (kind == "consumable") return ProductKind::Consumable;
    if (kind == "non-consumable") return ProductKind::NonConsumable;
    throw std::invalid_argument("unknown product kind \"" + kind + "\"");
}

}  // namespace

const char* OutcomeName(Outcome outcome) noexcept {
    // Without a default case, compilers can warn about an outcome that has no name here.
    switch (outcome) {
        case Outcome::Bought:
            return "Bought";
        case Outcome::Cancelled:
            return "Cancelled";
        case Outcome::Failed:
            return "Failed";
        case Outcome::Pending:
            return "Pending";
    }
    return "?";
}

engine::Result<StoreSettings> StoreSettings::Parse(std::string_view json) {
    try {
        const nlohmann::json root = nlohmann::json::parse(json);
        StoreSettings s;
        // An absent key keeps the default of StoreSettings; a value that cannot be converted
        // throws.
        s.seed = root.value("seed", s.seed);
        s.refundAfter = root.value("refundAfter", s.refundAfter);
        s.pendingDelay = root.value("pendingDelay", s.pendingDelay);
        if (s.refundAfter <= 0 || s.pendingDelay < 0)
            return engine::Status::Error("\"refundAfter\" or \"pendingDelay\" is out of range");
        engine::Result<std::string> seed =
            engine::Base64Decode(root.value("signingSeed", std::string()));
        // The decoded length counts, not the text's: 32 bytes take 44 Base64 characters with
        // padding.
        if (!seed || seed->size() != kSeedBytes)
            return engine::Status::Error("\"signingSeed\" is not 32 bytes in Base64");
        s.signingSeed.assign(seed->begin(), seed->end());
        if (root.contains("outcomes")) {
            const nlohmann::json& w = root.at("outcomes");
            // The order is Bought, Failed, Pending. Weights need not add up to 1: Bought 3 and
            // Failed 1 give {3, 1, 0}, which passes.
            s.weights = {w.value("Bought", 0.0), w.value("Failed", 0.0), w.value("Pending", 0.0)};
            if (s.weights[0] < 0 || s.weights[1] < 0 || s.weights[2] < 0 ||
                s.weights[0] + s.weights[1] + s.weights[2] <= 0)
                return engine::Status::Error("\"outcomes\" has no positive weight");
        }
        for (const nlohmann::json& p : root.value("products", nlohmann::json::array())) {
            // The id, kind and price must be present; only the title may be left out.
            Product product{p.at("id").get<std::string>(),
                            ParseKind(p.at("kind").get<std::string>()),
                            p.value("title", std::string()), p.at("price").get<std::string>()};
            if (product.id.empty()) return engine::Status::Error("a product has no id");
            s.products.push_back(std::move(product));
        }
        return s;
    } catch (const std::exception& e) {
        return engine::Status::Error(e.what());
    }
}

}  // namespace platform::billing

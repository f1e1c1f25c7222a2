/*
 * Turns the catalog's JSON into a map from product id to grant; one bad product rejects the whole
 * text, and JSON exceptions become an error status.
 */
#include "shop/ShopCatalog.h"

#include <nlohmann/json.hpp>

namespace parking::shop {

engine::Result<ShopCatalog> ShopCatalog::Parse(std::string_view json) {
    try {
        const nlohmann::json root = nlohmann::json::parse(json);
        ShopCatalog catalog;
        for (const auto& [id, entry] : root.at("products").items()) {
            Grant grant{entry.value("coins", 0), entry.value("removeAds", false)};
            // Exactly one kind of grant passes: 5000 coins with removeAds compare false == false
            // and fail, as do 0 coins without it (true == true).
            if (grant.coins < 0 || (grant.coins == 0) == !grant.removeAds)
                return engine::Status::Error("product \"" + id +
                                             "\" must grant coins or the removal of ads");
            catalog.grants_[id] = grant;
        }
        return catalog;
    } catch (const std::exception& e) {
        return engine::Status::Error(e.what());
    }
}

const Grant* ShopCatalog::Find(std::string_view productId) const {
    const auto it = grants_.find(productId);
    return it == grants_.end() ? nullptr : &it->second;
}

}  // namespace parking::shop

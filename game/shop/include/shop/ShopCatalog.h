// ShopCatalog: what each of the store's products gives the player, from the content file
// "shop.json". The store says what a product is called and costs; the game alone says what it
// grants, so a receipt is honoured only for a product listed here:
//
//     {"products": {"coins_5000": {"coins": 5000}, "remove_ads": {"removeAds": true}}}
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/Result.h"

namespace parking::shop {

struct Grant {
    /// Coins credited per purchase (a consumable); 0 for none.
    int coins = 0;
    /// Ads removed for good (a non-consumable).
    bool removeAds = false;
};

class ShopCatalog {
  public:
    /// The catalog in `json`; an error names what is wrong.
    [[nodiscard]] static engine::Result<ShopCatalog> Parse(std::string_view json);

    /// What `productId` grants; null for a product the game does not sell.
    [[nodiscard]] const Grant* Find(std::string_view productId) const;
    [[nodiscard]] const std::map<std::string, Grant, std::less<>>& grants() const {
        return grants_;
    }

  private:
    std::map<std::string, Grant, std::less<>> grants_;
};

}  // namespace parking::shop

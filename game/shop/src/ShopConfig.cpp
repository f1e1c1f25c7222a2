/*
 * Keeps the shop's settings in one function-local static, default-constructed on first use and
 * replaced by Configure.
 */
#include "shop/ShopConfig.h"

#include <utility>

namespace parking::shop {

namespace {
ShopConfig& Settings() {
    static ShopConfig config;
    return config;
}
}  // namespace

void Configure(ShopConfig config) {
    Settings() = std::move(config);
}

const ShopConfig& Config() {
    return Settings();
}

}  // namespace parking::shop

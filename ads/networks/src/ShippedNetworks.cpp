#include "ads/networks/ShippedNetworks.h"

#include "ads/core/NetworkRegistry.h"

// One row per network, in the order their default entries go into a settings list that lacks
// them. A network's folder defines its description function, `NetworkDescription Name()`.
#define PARKING_SHIPPED_AD_NETWORKS(X) \
    X(AdmobNetwork)                    \
    X(FacebookNetwork)                 \
    X(NimbusNetwork)                   \
    X(IronsourceNetwork)               \
    X(AdcolonyNetwork)                 \
    X(VungleNetwork)                   \
    X(ChartboostNetwork)               \
    X(HeyzapNetwork)                   \
    X(AppLovinNetwork)

namespace MobileAdsSDK {

#define PARKING_DECLARE_AD_NETWORK(describe) NetworkDescription describe();
PARKING_SHIPPED_AD_NETWORKS(PARKING_DECLARE_AD_NETWORK)
#undef PARKING_DECLARE_AD_NETWORK

void RegisterShippedNetworks() {
    static const bool registered = [] {
#define PARKING_REGISTER_AD_NETWORK(describe) NetworkRegistry::Register(describe());
        PARKING_SHIPPED_AD_NETWORKS(PARKING_REGISTER_AD_NETWORK)
#undef PARKING_REGISTER_AD_NETWORK
        return true;
    }();
    (void)registered;
}

namespace {

// The shipped networks are known before anything reads the settings or the keys.
[[maybe_unused]] const bool kShippedAtStart = (RegisterShippedNetworks(), true);

}  // namespace

}  // namespace MobileAdsSDK

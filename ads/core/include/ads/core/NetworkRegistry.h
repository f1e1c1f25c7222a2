// NetworkRegistry: the ad networks the kit knows, each as its own folder describes it. The
// core names no network: it reads a network's settings entry, its id slots and its name from
// here, and the derived manager makes the adapters with the factories found here.
//
//     MobileAdsSDK::NetworkRegistry::Register(MyNetworkDescription());
//
// A network registered twice (by type) keeps its first description. Main thread only.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ads/core/AdSettings.h"
#include "ads/core/AdTypes.h"
#include "ads/core/IAdsManager.h"

namespace MobileAdsSDK {

class BaseMobileAdsSDKManager;

/// One id slot of a network and the per-network key suffix it is read from.
struct SlotKey {
    InfoAdsType slot;
    /// One of StorePref's suffix constants.
    const std::string* suffix;
};

/// Makes a network's adapter for its settings entry; `kit` is the started manager.
using AdapterFactory = std::function<std::shared_ptr<IAdsManager>(const AdvertiserSettings& entry,
                                                                  BaseMobileAdsSDKManager& kit)>;

struct NetworkDescription {
    AdvertiserType type{};
    /// The name in per-network keys and in the settings asset ("Admob"); for a type the kit's
    /// enumeration names, that member's name.
    std::string name;
    /// The entry added to a settings list that lacks the network; none: never added.
    std::optional<AdvertiserSettings> defaultEntry;
    /// The id slots read from the store while the network is used, in slot order.
    std::vector<SlotKey> slotKeys;
    /// Logged as a warning, after "=================== AdsSDK <index>", before the adapter is
    /// made.
    std::string addedLog;
    /// Logged as a warning for an enabled network that has no adapter.
    std::string notImplementedLog;
    /// Null: the network has no adapter.
    AdapterFactory factory;
    /// Where the guides' key tables list the network.
    int guideOrder = 0;
};

/// The slots of the three formats, read from the banner, interstitial and rewarded-video id
/// suffixes, then `more` (a network's app id, say) in the order given.
[[nodiscard]] std::vector<SlotKey> FormatSlotKeys(std::initializer_list<SlotKey> more = {});

/// The factory of an adapter that is made from its settings entry alone.
template <class Adapter>
[[nodiscard]] AdapterFactory AdapterOfEntry() {
    return [](const AdvertiserSettings& entry, BaseMobileAdsSDKManager&) {
        return std::make_shared<Adapter>(entry);
    };
}

class NetworkRegistry {
  public:
    /// Adds a network; false (nothing changes) when its type is already registered.
    static bool Register(NetworkDescription description);
    /// Removes the network of `type`, if registered.
    static void Unregister(AdvertiserType type);
    /// Every registered network, in registration order.
    [[nodiscard]] static std::span<const NetworkDescription> All();
    [[nodiscard]] static const NetworkDescription* Find(AdvertiserType type);
    [[nodiscard]] static const NetworkDescription* Find(std::string_view name);
};

}  // namespace MobileAdsSDK

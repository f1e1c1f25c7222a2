// The ironSource, Vungle, AdColony and Nimbus adapters in the contract suite, each over its SDK
// stand-in and the simulator. Each case starts from SDKs as a fresh process has them.
#include <gtest/gtest.h>

#include "AdapterContract.h"
#include "NetworkFixture.h"
#include "ads/networks/AdcolonyAdsManager.h"
#include "ads/networks/IronsourceAdsManager.h"
#include "ads/networks/NimbusAdsManager.h"
#include "ads/networks/VungleAdsManager.h"

namespace {

using adapter_contract::AdapterContractCase;
using adapter_contract::AdapterContractTest;
using adapter_contract::RewardCall;
using MobileAdsSDK::AdvertiserType;

// A case whose adapter is made from valid ids after the SDKs are reset and the network's
// dashboard has been told what its placements serve.
template <typename Adapter, typename... Extra>
AdapterContractCase Case(std::string name, std::string network, AdvertiserType type,
                         const std::array<std::optional<std::string>, 4>& ids, Extra... extra) {
    AdapterContractCase c;
    c.name = std::move(name);
    c.network = std::move(network);
    c.type = type;
    c.make = [type, ids, extra...]() -> std::shared_ptr<MobileAdsSDK::IAdsManager> {
        network_testing::ResetSdks();
        network_testing::DeclareFormats(type, ids);
        return std::make_shared<Adapter>(network_testing::Setting(type, ids, 2), extra...);
    };
    return c;
}

const RewardCall kWatched{true, adapter_contract::kRewardName,
                          static_cast<float>(adapter_contract::kRewardAmount)};
const RewardCall kNoReward{false, "", 0.0f};
const RewardCall kEmptyReward{true, "", 0.0f};

AdapterContractCase IronsourceCase() {
    auto c = Case<MobileAdsSDK::IronsourceAdsManager>(
        "Ironsource", "ironSource", AdvertiserType::Ironsource, {"is-key", "", "", ""});
    c.rewardWatched = kWatched;          // the SDK's reward name and amount
    c.rewardClosedEarly = std::nullopt;  // it reports only earned rewards
    return c;
}

AdapterContractCase VungleCase() {
    auto c = Case<MobileAdsSDK::VungleAdsManager>("Vungle", "Vungle", AdvertiserType::Vungle,
                                                  {"vu-banner", "vu-inter", "vu-reward", "vu-app"});
    c.loadsBanner = false;  // the adapter never loads the banner placement
    c.rewardWatched = kEmptyReward;
    c.rewardClosedEarly = kEmptyReward;  // a finished rewarded placement always earns
    return c;
}

AdapterContractCase AdcolonyCase() {
    auto c =
        Case<MobileAdsSDK::AdcolonyAdsManager>("Adcolony", "AdColony", AdvertiserType::AdColony,
                                               {"ac-banner", "ac-inter", "ac-reward", "ac-app"});
    c.rewardWatched = kWatched;
    c.rewardClosedEarly = kNoReward;
    return c;
}

AdapterContractCase NimbusCase() {
    auto c = Case<MobileAdsSDK::NimbusAdsManager>("Nimbus", "Nimbus", AdvertiserType::Nimbus,
                                                  {"nb-banner", "nb-inter", "nb-reward", "nb-game"},
                                                  false);
    c.rewardWatched = kEmptyReward;
    c.rewardClosedEarly = kNoReward;  // skipped
    return c;
}

INSTANTIATE_TEST_SUITE_P(StandInNetworks, AdapterContractTest,
                         ::testing::Values(IronsourceCase(), VungleCase(), AdcolonyCase(),
                                           NimbusCase()),
                         adapter_contract::AdapterContractName);

}  // namespace

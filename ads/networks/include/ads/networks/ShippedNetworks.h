// ShippedNetworks: the networks the kit ships with, each described in its own folder under
// ads/networks, registered with the kit's NetworkRegistry.
#pragma once

namespace MobileAdsSDK {

/// Registers every shipped network once; later calls change nothing. Runs when the program
/// starts (with this library linked) and again, harmlessly, when the manager starts.
void RegisterShippedNetworks();

}  // namespace MobileAdsSDK

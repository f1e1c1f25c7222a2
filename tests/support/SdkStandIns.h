// SdkStandIns: the process-wide state of the ad SDK stand-ins that keep one (ironSource, Vungle,
// AdColony, Nimbus) put back as a fresh process has it, for tests that start those SDKs, directly
// or through the kit's start-up. A test that uses it links the stand-ins (parking::ads_networks
// brings them).
#pragma once

#include "platform/adcolony/AdColony.h"
#include "platform/ironsource/IronSource.h"
#include "platform/nimbus/Nimbus.h"
#include "platform/vungle/Vungle.h"

namespace testing_support {

inline void ResetAdSdkStandIns() {
    platform::ironsource::IronSource::Reset();
    platform::vungle::Vungle::Reset();
    platform::adcolony::Ads::Reset();
    platform::nimbus::Nimbus::Reset();
}

}  // namespace testing_support

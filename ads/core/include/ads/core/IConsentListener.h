// IConsentListener: hears the consent state when it is set and at every change
// (BaseMobileAdsSDKManager::addConsentListener), e.g. an analytics sender that must stop
// sending identifiers once consent is refused.
#pragma once

#include "ads/core/ConsentState.h"

namespace MobileAdsSDK {

class IConsentListener {
  public:
    virtual ~IConsentListener() = default;
    virtual void OnConsentChanged(const ConsentState& state) = 0;
};

}  // namespace MobileAdsSDK

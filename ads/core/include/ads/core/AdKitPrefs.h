// AdKitPrefs: the keys of the kit's consent, caps, pacing, expiry and watchdog, read from the
// kit's preference store at each call with the fallback of their PrefKeyTable rows.
#pragma once

#include <string>

#include "ads/core/ConsentState.h"

namespace MobileAdsSDK {

struct AdKitPrefs {
    /// "CONSENT_HOLD": hold the adapters until the consent state is known.
    [[nodiscard]] static bool ConsentHold();
    /// "RETRY_PACING": retries of failed loads wait 2, 4, ... 64 seconds.
    [[nodiscard]] static bool RetryPacing();
    /// "AD_TTL" in seconds; 0 or less: no limit.
    [[nodiscard]] static double AdTtlSeconds();
    /// "SHOW_WATCHDOG" in seconds; 0 or less: no limit.
    [[nodiscard]] static double ShowWatchdogSeconds();

    /// "CONSENT_STATE"; a missing or unreadable text gives the unknown state (and a warning).
    [[nodiscard]] static ConsentState StoredConsent();
    static void StoreConsent(const ConsentState& state);
};

}  // namespace MobileAdsSDK

/*
 * Gives a consent status its constant text name.
 */
#include "analytics/AnalyticsConsent.h"

namespace AnalyticsSDK {

const char* ConsentStatusName(ConsentStatus status) noexcept {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::Granted:
            return "Granted";
        case ConsentStatus::Denied:
            return "Denied";
    }
    // Catches a value outside the cases above, so the result is never null.
    return "Unknown";
}

}  // namespace AnalyticsSDK

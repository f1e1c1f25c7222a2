/*
 * Moves the collect and graph addresses from the by-value config into shared statics, replacing
 * what they held.
 */
#include "analytics/AnalyticsConfig.h"

#include <utility>

#include "analytics/BriskFacebook.h"
#include "analytics/GoogleAnalytics.h"

namespace AnalyticsSDK {

void Configure(AnalyticsConfig config) {
    GoogleAnalytics::UA_COLLECT_URL = std::move(config.collectUrl);
    MobileAdsSDK::BriskFacebook::GRAPH_URL = std::move(config.graphUrl);
}

}  // namespace AnalyticsSDK

// AnalyticsConfig: what a build hands the analytics kit, in one call before the first hit.
//
//     AnalyticsSDK::Configure({.collectUrl = "http://collect.example/collect",
//                              .graphUrl = "http://graph.example"});
#pragma once

#include <string>

namespace AnalyticsSDK {

struct AnalyticsConfig {
    /// The measurement-protocol collection endpoint, a plain-HTTP URL whose path is /collect.
    std::string collectUrl;
    /// The social graph's base address of the install report (scheme and host, no trailing "/").
    std::string graphUrl;
};

/// Gives the client and the install report their endpoints, replacing what an earlier call gave.
void Configure(AnalyticsConfig config);

}  // namespace AnalyticsSDK

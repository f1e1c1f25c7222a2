/*
 * Joins a fixed path, with its leading slash, to StorePref::GD_SERVER.
 */
#include "ads/core/CheckUpdate.h"

#include "ads/core/StorePref.h"

namespace MobileAdsSDK {

std::string CheckUpdate::UrlUpdate() {
    return StorePref::GD_SERVER + "/mobileads/checkupdate";
}

}  // namespace MobileAdsSDK

// FacebookBaner: the audience-network adapter's banner. The SDK does not show a banner by
// itself: it comes on screen only through Show, at the top (position 0) or the bottom (any
// other value). Hiding a shown banner destroys its view, and the adapter never makes another:
// once hidden, the banner is gone for the rest of the run. A failed load is not tried again.
#pragma once

#include <memory>
#include <string>

#include "engine/Object.h"
#include "platform/audience/AudienceNetwork.h"

namespace MobileAdsSDK {

class FacebookBaner : public std::enable_shared_from_this<FacebookBaner> {
  public:
    /// Makes the view for `publisherId`, registers it with `host` and loads it; a blank id
    /// logs "FacebookBaner is blank." and does nothing more.
    void CreateAndLoad(engine::Object& host, const std::string& publisherId, int position);
    /// Puts the loaded banner on screen; false (with an error line) when there is none.
    bool Show();
    /// Destroys the banner if it is on screen; otherwise nothing.
    void Hide();
    [[nodiscard]] bool IsLoaded() const { return bannerView && isLoaded; }

    std::string BANNER_ID;
    /// Null until made, and again once Hide destroyed it.
    std::shared_ptr<platform::audience::AdView> bannerView;
    engine::ObjectRef hostObject;
    bool isLoaded = false;
    platform::audience::AdPosition adViewPosition = platform::audience::AdPosition::BOTTOM;
    bool isShowing = false;

  private:
    void HandleLoaded();
    void HandleFailed(std::string error);
    void HandleImpression();
    void HandleClicked();
};

}  // namespace MobileAdsSDK

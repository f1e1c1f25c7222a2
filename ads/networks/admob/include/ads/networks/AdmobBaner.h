// AdmobBaner: the AdMob adapter's banner. It is created and loaded once (at the adapter's
// construction, when banners are on) and then kept: the SDK puts a loaded banner on screen at
// once, so a banner that loads before anyone asked for it is hidden on arrival; Show and Hide
// move it on and off screen for the rest of the run. A failed load is not tried again. Its SDK
// events arrive through the adapter's inbox, on the kit's thread.
#pragma once

#include <memory>
#include <string>

#include "ads/networks/MainThreadInbox.h"
#include "platform/admob/MobileAds.h"

namespace MobileAdsSDK {

class AdmobBaner : public std::enable_shared_from_this<AdmobBaner> {
  public:
    explicit AdmobBaner(std::shared_ptr<MainThreadInbox> inbox) : inbox_(std::move(inbox)) {}

    /// Creates the view for `publisherId` at `position` (0 top, 1 bottom; other codes as the
    /// SDK takes them) and loads it; a blank id logs "AdmobBaner is blank." and does nothing.
    void CreateAndLoad(const std::string& publisherId, int position);
    /// Puts the loaded banner on screen; false (with an error line) when there is none.
    bool Show();
    /// Takes the banner off screen if there is one.
    void Hide();
    /// A view exists and has loaded once.
    [[nodiscard]] bool IsLoaded() const { return bannerView && isLoaded; }

    std::string BANNER_ID;
    std::shared_ptr<platform::admob::BannerView> bannerView;
    /// True from the first loaded event on.
    bool isLoaded = false;
    /// The caller wants the banner on screen: between Show and Hide.
    bool isShowing = false;

  private:
    /// "IS_SMART_BANNER" is exactly "true" (its default).
    [[nodiscard]] static bool IsSmartBanner();
    [[nodiscard]] static platform::admob::AdRequest CreateAdRequest();
    void HandleAdLoaded();
    void HandleAdFailedToLoad(platform::admob::AdFailedToLoadEventArgs args);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();

    std::shared_ptr<MainThreadInbox> inbox_;
};

}  // namespace MobileAdsSDK

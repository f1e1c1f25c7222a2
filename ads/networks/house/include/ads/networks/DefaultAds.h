// DefaultAds: the house ads. The maker's other apps, listed in the stored text "ADS_LIST",
// become full-screen image interstitials that the kit draws itself, without an ad network:
//
//   list      "target,imageUrl[,title];target,imageUrl;..." read once, when the adapter is
//             made: entries of fewer than two fields are dropped, and on Android so are those
//             whose target is an installed package (a target beginning with "http" is a link
//             and always stays)
//   images    every entry's image is fetched at once, concurrently, by routines on the kit's
//             manager; an entry whose image fails (no answer, an HTTP error, not a PNG or
//             JPEG, over 8192 pixels a side) keeps none for the adapter's life and is logged,
//             and so is an image that arrives. The list, each image and the images together
//             are bounded (HouseImages.h): at most 16 entries, each image at most the screen's
//             size, large ones decoded on a worker
//   show      the entry at the rotating index, or the first one with an image when it has
//             none, stretched over the screen on the topmost canvas (sorting order 32767: an
//             existing one, else "CanvasAds" made for it) as "AdsSprite", with an invisible
//             "Exit" area over the top-right 15 % of the width and height
//   click     "Exit" closes; anywhere else on the image closes and opens the entry's target:
//             on Android a package id as "market://details?id=" + id, otherwise the target as
//             given. A target that is neither a web link nor a package id (a "mailto:", a
//             local file...) is not opened and is logged. Either way the show's callback gets
//             true, once
//
// Only interstitials: banners and rewarded videos always fail. The kit keeps this apart from
// the network sources and asks it first when a house ad is due.
//
//     auto house = std::make_shared<MobileAdsSDK::DefaultAds>(kit);
//     if (house->InterLoaded()) house->ShowInter([](bool closed) { ... });
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/core/IAdsManager.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Texture.h"

namespace engine::ui {
class Canvas;
}

namespace MobileAdsSDK {

struct HouseImageBudget;

/// One promoted app, in list order.
struct DefaultAdItem {
    /// The target: the app's package id, or a web link when it begins with "http".
    std::string url;
    /// The address of the full-screen promotional image.
    std::string icon;
    /// The optional third field; kept, never shown.
    std::optional<std::string> title;
    /// The downloaded image over its whole texture, pivot at the centre; null until then.
    engine::SpritePtr iconSprite;
};

class DefaultAds final : public IAdsManager {
  public:
    /// Reads "ADS_LIST" and starts every image download as a routine on `manager` (the kit's
    /// manager component); the downloads end with it, and one that ends after this adapter is
    /// gone does nothing.
    explicit DefaultAds(engine::Component& manager);
    DefaultAds(const DefaultAds&) = delete;
    DefaultAds& operator=(const DefaultAds&) = delete;
    ~DefaultAds() override;

    /// The entries of "ADS_LIST" in text order, as a list of the given platform keeps them;
    /// no download starts. On Android `installed` answers whether a package is installed.
    [[nodiscard]] static std::vector<DefaultAdItem> ParseList(
        std::string_view list, bool onAndroid,
        const std::function<bool(const std::string& package)>& installed);

    // IAdsManager.
    /// Always false: no banners.
    [[nodiscard]] bool BannerLoaded() override { return false; }
    /// Some entry has its image.
    [[nodiscard]] bool InterLoaded() override;
    /// Always false: no rewarded videos.
    [[nodiscard]] bool RewardLoaded() override { return false; }
    /// Shows nothing; false.
    bool ShowBanner() override { return false; }
    void HideBanner() override {}
    /// Builds the overlay of the next entry and returns true; `callback(true)` once when one of
    /// its two controls is clicked. With no entry or no image yet: `callback(false)` at once,
    /// and false.
    bool ShowInter(AdsEventHandler callback) override;
    /// `callback(false)`, then `rewardCallback(false, "", 0)`, and false.
    bool ShowReward(AdsEventHandler callback, RewardEventHandler rewardCallback) override;
    /// Unknow.
    [[nodiscard]] AdvertiserType IsAdsType() override { return AdvertiserType::Unknow; }
    /// 0.
    [[nodiscard]] int Weight() override { return 0; }
    /// A house ad earns nothing: 0 micros, precisely; its unit is the target shown last.
    std::optional<AdImpressionValue> ImpressionValue(SupportedAdTypes format) override;

    /// A routine that fetches `url` as an image and passes the texture to `callback`; a
    /// download that fails is logged and never calls it.
    [[nodiscard]] engine::Routine Download(std::string url,
                                           std::function<void(engine::TexturePtr)> callback);

    /// Entries accepted from "ADS_LIST", in its order.
    std::vector<DefaultAdItem> defaultAdsList;
    /// Rotating index of the entry to show next.
    int currentIndex = 0;
    /// The target of the entry the last show displayed.
    std::string lastShownTarget;
    /// Set once the overlay has had to make its own canvas; never cleared.
    bool isCanvasCreated = false;

  private:
    struct Overlay;

    void OnIconDownloaded(std::size_t entry, const engine::TexturePtr& texture);
    /// The canvas the overlay goes on: the last one of sorting order 32767, else a new
    /// "CanvasAds".
    [[nodiscard]] engine::ui::Canvas& GetAdsCanvas();
    /// Writes a debug message to the engine's error log while `isDebugLog` is on.
    void DebugLog(std::string_view message) const;

    /// Debug messages; nothing sets it, so they stay silent.
    bool isDebugLog = false;
    /// Read by the download routines' callbacks: they do nothing once this adapter is gone.
    std::shared_ptr<DefaultAds*> self_;
    /// The object of the canvas GetAdsCanvas made, while it lives.
    engine::ObjectRef createdCanvas_;
    /// The bounds the images are held to, shared with their downloads.
    std::shared_ptr<HouseImageBudget> images_;
};

}  // namespace MobileAdsSDK

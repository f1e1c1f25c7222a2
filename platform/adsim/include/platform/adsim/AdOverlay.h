// AdOverlay: what the simulated networks' ads look like on screen. It sits beside the Simulator
// on its object and, after every frame's updates, makes and removes UI objects so that the ads
// on screen are drawn by the ordinary UI renderer (and found by name in headless tests):
//
//   full screen   a canvas "AdSimFullScreen" over the whole screen: a backdrop that takes every
//                 press, a card naming the network ("AdSimNetwork") and the format
//                 ("AdSimFormat"), and the close control "AdSimClose", a button that calls the
//                 simulator's CloseFullScreen. A rewarded video shows a countdown
//                 ("AdSimCountdown", "Reward in 5") and its close control only once the
//                 countdown has run out, when closing earns the reward
//   banner        a canvas "AdSimBanner" holding a strip across the top or the bottom of the
//                 screen that names the network ("AdSimBannerText")
//
// The canvases live under the simulator's object, so they survive scene loads as the ads do,
// and use the sorting order kSortingOrder: above the game's HUD, below the house ads' 32767.
// A frame with no change on screen allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "platform/adsim/Simulator.h"

namespace engine::ui {
class Text;
}

namespace platform::adsim {

class AdOverlay final : public engine::Component {
  public:
    /// The sorting order of the ad canvases. Not 32767: the house ads put their overlay on an
    /// existing canvas of that order when there is one, and would then share (and lose) ours.
    static constexpr int kSortingOrder = 32000;
    /// Canvas units of the layout (the screen scales it, matching width and height halfway).
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;
    /// Height of a banner strip, canvas units.
    static constexpr float kBannerHeight = 150.0f;

    void LateUpdate() override;
    void OnDestroy() override;

  private:
    struct Drawn {
        std::uint64_t ad = 0;
        Placement placement = Placement::FullScreen;
        engine::ObjectRef canvas;
        engine::ObjectRef close;                           // full screen only
        engine::ComponentRef<engine::ui::Text> countdown;  // rewarded only
        int secondsShown = -1;                             // the countdown's number on screen
    };

    void Draw(const ShownAd& shown);
    void DrawFullScreen(const ShownAd& shown, Drawn& drawn);
    void DrawBanner(const ShownAd& shown, Drawn& drawn);
    void Tick(const ShownAd& shown, Drawn& drawn);
    [[nodiscard]] engine::Object& MakeCanvas(const char* name);

    std::vector<Drawn> drawn_;
};

}  // namespace platform::adsim

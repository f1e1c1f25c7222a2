// FreeArea: the part of the screen a banner leaves free. A banner is a strip across the top or
// the bottom of the screen (the kit's BANNER_POSITION: "0" the top, anything else the bottom, as
// the kit places it); whatever a level needs (driving controls, the pause button, the HUD) lies
// in the rest. Sizes are canvas units of the level's canvas, which scales a 1080 x 1920
// reference as the ads' canvas does, so the band covers the banner on every screen.
//
// BannerFreeArea is the component form: on a RectTransform stretched over its canvas it pulls
// the edge on the banner's side in by the band once a banner is asked for
// (KeepClearOfBanner), so its children are laid out in the free area and what a banner would
// cover moves out from under it.
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class World;
}

namespace parking::controls {

/// The band a banner may take, canvas units (the tallest banner, with its margin).
inline constexpr float kBannerBand = 150.0f;

enum class BannerEdge { Top, Bottom };

/// The edge the kit puts banners at, from its stored BANNER_POSITION.
[[nodiscard]] BannerEdge StoredBannerEdge();

/// What is left of `canvas` (x, y from the bottom left) with `band` kept clear at `edge`.
[[nodiscard]] engine::Rect FreeArea(const engine::Rect& canvas, BannerEdge edge,
                                    float band = kBannerBand);

class BannerFreeArea : public engine::Component {
  public:
    /// The edge kept clear; empty while no banner is asked for (the whole canvas is free).
    [[nodiscard]] std::optional<BannerEdge> edge() const { return edge_; }
    /// Lays the object out clear of a banner at `edge`, or over the whole canvas.
    void Apply(std::optional<BannerEdge> edge);

  private:
    std::optional<BannerEdge> edge_;
};

/// Lays every BannerFreeArea of `world` out clear of a banner at `edge`.
void KeepClearOfBanner(engine::World& world, BannerEdge edge);

}  // namespace parking::controls

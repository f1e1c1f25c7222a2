// BayArrow: an arrow at the edge of the screen pointing to the bay ("Area_Finish") while the
// bay's centre, as the main camera shows it, is off the screen; hidden while it is on it. It
// lays the arrow out in its own object's rectangle (stretched over the banner-free area),
// clear of the driving controls below and the level's strip and buttons above.
//
//   on the screen   the centre projects in front of the camera and inside the rectangle
//   off the screen  the arrow stands where the line from the middle of its band towards the
//                   projected centre (mirrored when the bay is behind the camera) meets the
//                   band's edge, and points along that line
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace parking {

/// Canvas units the arrow's band keeps clear of its rectangle's edges: left and right, below
/// (the driving controls) and above (the level's strip, the pause and camera buttons).
inline constexpr float kArrowSideMargin = 80.0f;
inline constexpr float kArrowBottomMargin = 680.0f;
inline constexpr float kArrowTopMargin = 280.0f;

class BayArrow final : public engine::Component {
  public:
    /// The arrow: an object with an Image and a RectTransform, inside this object.
    engine::ObjectRef arrow;

    /// Where the arrow goes for the bay's centre projected at `screen` (x, y in canvas units
    /// from the bottom left of a `size` rectangle; z in front of the camera, negative
    /// behind), or nothing when the centre is on the screen; with the direction it points in,
    /// radians.
    struct Placement {
        engine::Vector2 position;
        float radians = 0.0f;
    };
    [[nodiscard]] static std::optional<Placement> Place(engine::Vector3 screen,
                                                        engine::Vector2 size);

    /// Fields: "arrow", the name of the arrow's object.
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;
    void Start() override;
    void LateUpdate() override;

  private:
    engine::ObjectRef bay_;
    int shownDirection_ = -1;
};

}  // namespace parking

// Scenery: the surroundings of a level, so the world does not end at its walls: lamp posts,
// trees, hedges and building fronts placed round the level's obstacles when the level scene
// starts. Where each goes follows from the level's number alone (a fixed seed a level), so a
// level looks the same every time it is played. The scenery is shapes only: it has no
// colliders and stands outside the level's bounds, so it never changes what the level plays.
#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

namespace parking {

class Scenery final : public engine::Component {
  public:
    /// How many of each to place.
    int lampPosts = 8;
    int trees = 12;
    int hedges = 4;
    int buildings = 3;
    /// Metres between the level's bounds and the nearest scenery.
    float margin = 5.0f;
    /// The lamps on the posts glow (an evening look).
    bool lampsLit = false;
    engine::Color leafColor = engine::Color(0.22f, 0.45f, 0.2f);
    engine::Color buildingColor = engine::Color(0.72f, 0.66f, 0.58f);
    /// Mixed with the level's number into the seed.
    int seed = 1;

    /// Objects placed by the last Start (tests read it).
    [[nodiscard]] int placed() const { return placed_; }

    /// Fields: "lampPosts", "trees", "hedges", "buildings", "margin", "lampsLit",
    /// "leafColor", "buildingColor", "seed".
    engine::Status Load(const engine::Fields& f, const engine::LoadContext& context) override;
    void Start() override;

  private:
    int placed_ = 0;
};

}  // namespace parking

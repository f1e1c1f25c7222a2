// The scenery round a level: placed at the start of the level scene, the same for the same
// level and another for another, all of it outside the level's layout, and nothing of it
// collides.
#include "game/Scenery.h"

#include <gtest/gtest.h>

#include <vector>

#include "GameFixture.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "game/StaticVariables.h"

namespace {

using engine::Vector3;

struct Layout {
    std::vector<Vector3> placed;  // where each piece of scenery stands
    int colliders = 0;            // in the whole scene
    float reach = 0;              // the farthest obstacle of the level from the start, x or z
};

Layout SceneryOf(int level) {
    game_testing::LevelScene s("V1", [level] { parking::StaticVariables::SetCurrentLevel(level); });
    s.t.Step();
    Layout layout;
    auto* scenery = s.t.engine.world().FindObjectOfType<parking::Scenery>();
    EXPECT_NE(scenery, nullptr);
    if (!scenery) return layout;
    const engine::Transform& root = scenery->transform();
    for (size_t i = 0; i < root.childCount(); ++i)
        layout.placed.push_back(root.GetChild(i).position());
    EXPECT_EQ(static_cast<int>(layout.placed.size()), scenery->placed());
    for (const auto& o : s.t.engine.world().objects()) {
        const auto* box = o->GetComponent<engine::BoxCollider>();
        if (!box) continue;
        ++layout.colliders;
        EXPECT_FALSE(o->transform().IsChildOf(root)) << o->name() << " is scenery with a collider";
        if (box->size().x < 60 && o->name().rfind("Obstacle", 0) == 0) {
            const Vector3 at = o->transform().position();
            layout.reach = std::max({layout.reach, std::abs(at.x), std::abs(at.z)});
        }
    }
    return layout;
}

TEST(Scenery, EachLevelHasItsOwnSurroundingsOutsideItsLayoutAndTheSameEveryTime) {
    const Layout first = SceneryOf(12);
    const Layout again = SceneryOf(12);
    const Layout other = SceneryOf(13);
    ASSERT_EQ(first.placed.size(), 27u);  // the scene's 8 posts, 12 trees, 4 hedges, 3 fronts
    ASSERT_EQ(again.placed.size(), first.placed.size());
    bool moved = false;
    for (size_t i = 0; i < first.placed.size(); ++i) {
        EXPECT_EQ(first.placed[i], again.placed[i]) << i;
        moved = moved || !(first.placed[i] == other.placed[i]);
        // Beyond every obstacle of the level, by the scenery's margin less a hedge's depth.
        const Vector3 p = first.placed[i];
        EXPECT_GT(std::max(std::abs(p.x), std::abs(p.z)), first.reach + 4.0f) << i;
    }
    EXPECT_TRUE(moved) << "another level, other surroundings";
    EXPECT_EQ(first.colliders, again.colliders);
}

}  // namespace

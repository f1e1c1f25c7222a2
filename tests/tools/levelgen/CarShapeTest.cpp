// The car a level is made for, read from its template the way the game builds it.
#include "levelgen/CarShape.h"
#include "levelgen/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

// Checks figures of the shipped assets, so a deliberate change to the default car's template has
// to be matched here.
TEST(CarShape, TheShippedDefaultCarIsReadThroughTheTemplateItCopies) {
    auto car = levelgen::LoadCarShape(testing_support::AssetsDir(), "cars/levelsv1/default");
    ASSERT_TRUE(car.ok()) << car.error();
    EXPECT_DOUBLE_EQ(car->width(), 1.85);
    EXPECT_DOUBLE_EQ(car->length(), 4.3);
    EXPECT_DOUBLE_EQ(car->wheelbase(), 2.7);
    // The rear axle lies half the wheelbase behind the origin, which puts the front one at 1.35.
    EXPECT_DOUBLE_EQ(car->rearAxle, -1.35);
    EXPECT_DOUBLE_EQ(car->maxSteerDeg, 35.0);
    // The rear axle's tightest circle: wheelbase over the tangent of the largest angle.
    EXPECT_NEAR(car->minTurnRadius(), 2.7 / std::tan(levelgen::Radians(35.0)), 1e-12);
}

TEST(CarShape, ACarTemplateThatCannotGiveTheShapeIsRefusedWithTheReason) {
    testing_support::TempDir assets;
    // The box is 2 wide, from which the half width of 1 expected below comes.
    const char* body = R"({"name": "Body", "components": [
        {"type": "BoxCollider", "center": [0, 0.8, 0], "size": [2, 1, 5]}, {"type": "CarChassis"}]})";
    // The steered wheel at z 1.5 and the fixed one at z -1.5 give a wheelbase of 3. Only the steer
    // flag tells the axles apart.
    const std::string wheels = R"({"name": "F", "transform": {"position": [0, 0.5, 1.5]},
        "components": [{"type": "WheelCollider", "steer": true}]},
        {"name": "R", "transform": {"position": [0, 0.5, -1.5]},
        "components": [{"type": "WheelCollider"}]})";
    // The pieces are joined into one children list, so each broken variant below can leave out
    // exactly one of them.
    assets.Write("cars/base.json", std::string(R"({"name": "base", "components": [
        {"type": "CarController", "maxSteerAngle": 30}], "children": [)") +
                                       body + "," + wheels + "]}");
    // Only the steering angle is given here; the box and wheels must come through the template.
    assets.Write("cars/tuned.json",
                 R"({"name": "tuned", "template": "cars/base", "components": [
                     {"type": "CarController", "maxSteerAngle": 40}]})");
    assets.Write("cars/nobody.json",
                 std::string(R"({"name": "nobody", "children": [)") + wheels + "]}");
    assets.Write("cars/nowheels.json",
                 std::string(R"({"name": "nowheels", "children": [)") + body + "]}");
    // The text stops after a key, so it cannot be parsed.
    assets.Write("cars/broken.json", "{\"name\": ");

    auto tuned = levelgen::LoadCarShape(assets.path(), "cars/tuned");
    ASSERT_TRUE(tuned.ok()) << tuned.error();
    EXPECT_DOUBLE_EQ(tuned->maxSteerDeg, 40.0);  // the copy's own field wins
    EXPECT_DOUBLE_EQ(tuned->wheelbase(), 3.0);
    EXPECT_DOUBLE_EQ(tuned->halfWidth, 1.0);

    // A path that climbs out of the assets folder and an absolute one must be refused as names,
    // while the others get as far as the file or its contents.
    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"../cars/base", "refused"},       {"/etc/passwd", "refused"},
        {"cars/missing", "cannot read"},   {"cars/broken", "not a JSON object"},
        {"cars/nobody", "no chassis box"}, {"cars/nowheels", "needs steered and fixed wheels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto car = levelgen::LoadCarShape(assets.path(), c.name);
        // The assertion ends the test if a car was loaded, because the next line reads the error.
        ASSERT_FALSE(car.ok());
        EXPECT_NE(car.error().find(c.error), std::string::npos) << car.error();
    }
}

}  // namespace

/*
 * Checks the rotation and vector math against angles worked out by hand, and the text helpers
 * against exact strings. Most tests run a table of cases through one function and compare with a
 * small tolerance, because angles pass through quaternions in single precision. SCOPED_TRACE adds
 * the inputs to a failure, since the loops share their check lines.
 */
#include <gtest/gtest.h>

#include "engine/Math.h"
#include "engine/Text.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

TEST(Quaternions, EulerAnglesComeBackInZeroTo360) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    // Angles outside the range wrap by full turns: -90 comes back as 270, -10 as 350 and 370 as
    // 10.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},     {{0, 90, 0}, {0, 90, 0}},     {{0, -90, 0}, {0, 270, 0}},
        {{0, 183, 0}, {0, 183, 0}}, {{10, 20, 30}, {10, 20, 30}}, {{-10, 370, 0}, {350, 10, 0}},
        {{0, 0, -45}, {0, 0, 315}}, {{45, 0, 0}, {45, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        EXPECT_NEAR(e.x, c.out.x, 1e-3f);
        EXPECT_NEAR(e.y, c.out.y, 1e-3f);
        EXPECT_NEAR(e.z, c.out.z, 1e-3f);
    }
}

TEST(Quaternions, RotationsTurnZThenXThenY) {
    // Yaw 90 turns forward (+Z) to +X.
    const Vector3 f = Quaternion::Euler(0, 90, 0) * Vector3::forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-6f);
    EXPECT_NEAR(f.z, 0.0f, 1e-6f);
    // Pitch 90 turns forward down (-Y); then yaw 90 leaves it pointing down.
    const Vector3 d = Quaternion::Euler(90, 90, 0) * Vector3::forward();
    EXPECT_NEAR(d.y, -1.0f, 1e-6f);
    // Roll applies first: up rolled 90 about Z points to -X, then yaw 90 turns -X to +Z.
    const Vector3 u = Quaternion::Euler(0, 90, 90) * Vector3::up();
    EXPECT_NEAR(u.z, 1.0f, 1e-5f);
    // Looking along +X is the same turn as yaw 90, which the first check showed taking forward to
    // +X.
    const Quaternion look = Quaternion::LookRotation({1, 0, 0});
    EXPECT_NEAR(look.eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 25, 0)), 15.0f,
                1e-3f);
}

TEST(Vectors, TheAngleBetweenTwoDirectionsIsUnsignedAndIgnoresTheirLengths) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    // Turning to -Z or to +Z gives 90 either way, so the sign of the turn is lost. A zero vector
    // has no direction, and the angle is then 0 and not NaN.
    const Case cases[] = {
        {{1, 0, 0}, {1, 0, 0}, 0},    {{1, 0, 0}, {0, 0, -3}, 90}, {{1, 0, 0}, {0, 0, 3}, 90},
        {{2, 0, 0}, {-1, 0, 0}, 180}, {{1, 0, 0}, {1, 1, 0}, 45},  {{0, 0, 0}, {0, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << "," << c.from.z << " to "
                                        << c.to.x << "," << c.to.y << "," << c.to.z);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.degrees, 1e-3f);
    }
}

TEST(Quaternions, LerpBlendsTheShortWayRoundAndClampsItsStep) {
    const Quaternion a = Quaternion::Euler(0, 10, 0);
    const Quaternion b = Quaternion::Euler(0, 50, 0);
    struct Case {
        Quaternion to;
        float t;
        float yaw;
    };
    // A t outside 0 to 1 acts like the nearer end: 2 gives b's yaw of 50 and -1 gives a's 10.
    const Case cases[] = {
        {b, 0, 10},
        {b, 1, 50},
        {b, 0.5f, 30},  // halfway between two yaws is the middle yaw
        {b, 2, 50},
        {b, -1, 10},
        // The same rotation as b, written with every sign flipped: still the 40 degrees between.
        {Quaternion(-b.x, -b.y, -b.z, -b.w), 0.5f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t);
        const Quaternion q = Quaternion::Lerp(a, c.to, c.t);
        // Blending two unit quaternions component by component gives a shorter one, about 0.985
        // long halfway between these yaws, so the result has to be scaled back to length 1.
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6f);
        EXPECT_NEAR(q.eulerAngles().y, c.yaw, 1e-3f);
    }
}

// ParseInt takes the whole text or nothing: spaces, trailing letters, a second sign or a number
// too large for a 32-bit int give nullopt.
TEST(Text, TrimAndParseInt) {
    EXPECT_EQ(engine::Trim("  12 \r\n"), "12");
    EXPECT_EQ(engine::Trim(" \t "), "");
    EXPECT_EQ(engine::ParseInt(" 12 "), std::nullopt);  // callers trim first
    EXPECT_EQ(engine::ParseInt("12"), 12);
    EXPECT_EQ(engine::ParseInt("-7"), -7);
    EXPECT_EQ(engine::ParseInt("+7"), 7);
    EXPECT_EQ(engine::ParseInt("abc"), std::nullopt);
    EXPECT_EQ(engine::ParseInt("12abc"), std::nullopt);
    EXPECT_EQ(engine::ParseInt("99999999999"), std::nullopt);
    EXPECT_EQ(engine::ParseInt("+-1"), std::nullopt);
    EXPECT_STREQ(engine::BoolText(true), "True");
    EXPECT_STREQ(engine::BoolText(false), "False");
    EXPECT_EQ(engine::FloatText(5.0f), "5");
    // The float nearest to 4.6 is not exactly 4.6; the text gives the short form and not the
    // stored digits.
    EXPECT_EQ(engine::FloatText(4.6f), "4.6");
    EXPECT_EQ(engine::FloatText(-0.25f), "-0.25");
    EXPECT_EQ(engine::FloatText(0.0001f), "0.0001");
}

}  // namespace

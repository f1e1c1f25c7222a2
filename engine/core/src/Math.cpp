/*
 * Angle and rotation helpers that take and return degrees and work in radians inside. Euler and
 * eulerAngles are a pair built on the same Y*X*Z order, so a change to one needs the same change
 * in the other. LookRotation goes through a rotation matrix to reach its quaternion. Cosines are
 * clamped before acos and asin, since rounding can push them just past 1 and give NaN.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cfloat>

namespace engine {

namespace {

// Maps any finite angle into 0 up to but not including 360: -90 gives 270 and 725 gives 5.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // fmod of a value just under 0 can round up to exactly 360.
    return r >= 360.0f ? 0.0f : r;
}

}  // namespace

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float lengths = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // A vector of almost no length has no direction; 0 is returned in place of a division by zero.
    if (lengths < 1e-15f) return 0.0f;
    return std::acos(std::clamp(Dot(from, to) / lengths, -1.0f, 1.0f)) * kRad2Deg;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.normalized();
    // A quaternion stores half the angle: 90 degrees about y gives y = w = sin 45 = 0.7071.
    const float half = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const Quaternion qx = AngleAxis(xDeg, Vector3::right());
    const Quaternion qy = AngleAxis(yDeg, Vector3::up());
    const Quaternion qz = AngleAxis(zDeg, Vector3::forward());
    // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
    return qy * qx * qz;
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) r = Vector3::Cross(Vector3::forward(), f);  // up parallel
    r = r.normalized();
    // `up` need not be perpendicular to `forward`; this second cross product makes the three axes
    // square to each other.
    const Vector3 u = Vector3::Cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    Quaternion q;
    const float trace = m00 + m11 + m22;
    // Each branch divides by s, four times the component it solves first, so the branch with a
    // large one is taken. Half a turn about y has the diagonal -1, 1, -1 and trace -1; the m11
    // branch then gives s = 4 and y = 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix entries of this quaternion used by the Y*X*Z decomposition.
    const float m02 = 2.0f * (x * z + w * y);
    const float m12 = 2.0f * (y * z - w * x);
    const float m22 = 1.0f - 2.0f * (x * x + y * y);
    const float m10 = 2.0f * (x * y + w * z);
    const float m11 = 1.0f - 2.0f * (x * x + z * z);
    const float m00 = 1.0f - 2.0f * (y * y + z * z);
    const float m20 = 2.0f * (x * z - w * y);

    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    const float ax = std::asin(sx);
    float ay;
    float az;
    // 0.9999 is a pitch of about 89.2 degrees. Beyond it the inputs of both atan2 calls shrink
    // towards 0, and yaw and roll could no longer be told apart.
    if (std::fabs(sx) < 0.9999f) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {  // looking straight up or down: fold the roll into the yaw
        ay = std::atan2(-m20, m00);
        az = 0.0f;
    }
    return {Wrap360(ax * kRad2Deg), Wrap360(ay * kRad2Deg), Wrap360(az * kRad2Deg)};
}

Quaternion Quaternion::normalized() const {
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

// The absolute value treats q and -q as the same rotation, so the result lies between 0 and 180.
float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

// Blends the components in a straight line and scales back to unit length, so the turning speed is
// not quite even between the ends. t outside 0 to 1 stops at the nearer end.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = mathf::Clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation: blend towards the one on a's side of the sphere.
    const float side = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0.0f ? -1.0f : 1.0f;
    const float u = 1.0f - t;
    const float v = t * side;
    return Quaternion(a.x * u + b.x * v, a.y * u + b.y * v, a.z * u + b.z * v, a.w * u + b.w * v)
        .normalized();
}

namespace mathf {
// The tolerance grows with the values: at 1000 it is 0.001. Near 0 that would shrink to nothing,
// so 8 * FLT_EPSILON, about 9.5e-7, is the least it gets.
bool Approximately(float a, float b) {
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8.0f);
}
}  // namespace mathf

}  // namespace engine

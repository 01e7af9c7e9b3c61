/*
 * Exact geometry for boxes, spheres and capsules in world space: overlap, containment, bounds and
 * ray entry. The public methods choose by kind and pass the work to the helpers above them. Point
 * and ray tests on a box move into the box's own frame; spheres and capsules are treated as a
 * point or segment with a radius. Nothing is kept between calls, and the formulas rely on unit
 * rotations and unit ray directions.
 */
#include "platform/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hr {

namespace {

float component(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

Vec3 unitAxis(int i, float s = 1) { return {i == 0 ? s : 0.0f, i == 1 ? s : 0.0f, i == 2 ? s : 0.0f}; }

// Puts the ray into the sphere's equation, which for a unit d is t*t + 2*b*t + cc = 0, and takes
// the smaller root. From 5 units away, aimed at the centre of a sphere of radius 1: b = -5, cc =
// 24, disc = 1, so t = 5 - 1 = 4.
std::optional<ShapeHit> raySphere(Vec3 o, Vec3 d, Vec3 c, float r, float maxDistance) {
    Vec3 m = o - c;
    float b = dot(m, d);
    float cc = dot(m, m) - r * r;
    if (cc <= 0 || b > 0) return std::nullopt;  // inside, or outside and heading away
    float disc = b * b - cc;
    if (disc < 0) return std::nullopt;
    float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance) return std::nullopt;
    // A sphere of radius 0 has no surface direction to divide out, so its normal points back along
    // the ray.
    return ShapeHit{t, r > 0 ? (m + d * t) / r : -d};
}

// Cuts the ray against the three pairs of parallel faces in the box's frame. The ray is in the box
// from the last entry to the first exit, and misses once the entry comes after the exit.
std::optional<ShapeHit> rayBox(const ColliderShape& s, Vec3 origin, Vec3 direction, float maxDistance) {
    Quat inv = s.rotation.conjugate();
    Vec3 o = inv * (origin - s.center);
    Vec3 d = inv * direction;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    Vec3 normal;
    for (int i = 0; i < 3; ++i) {
        float oi = component(o, i), di = component(d, i), hi = component(s.halfExtents, i);
        // A ray parallel to this pair of faces never crosses them: it misses if it runs outside
        // them, and otherwise they set no limit. This also avoids dividing by a near-zero di.
        if (std::fabs(di) < kZeroLength) {
            if (std::fabs(oi) > hi) return std::nullopt;
            continue;
        }
        float t1 = (-hi - oi) / di, t2 = (hi - oi) / di;
        float nearT = std::min(t1, t2), farT = std::max(t1, t2);
        if (nearT > enter) {
            enter = nearT;
            // The latest entry so far decides the face hit, and its normal points against the
            // ray's travel on that axis.
            normal = unitAxis(i, di > 0 ? -1.0f : 1.0f);
        }
        leave = std::min(leave, farT);
        if (enter > leave) return std::nullopt;
    }
    if (enter < 0 || enter > maxDistance) return std::nullopt;  // starts inside, or too far
    return ShapeHit{enter, s.rotation * normal};
}

std::optional<ShapeHit> rayCapsule(const ColliderShape& s, Vec3 o, Vec3 d, float maxDistance) {
    // This has to come first: a ray starting between the caps, outside both cap spheres, could
    // otherwise report entering a cap from within the capsule.
    if (s.contains(o)) return std::nullopt;
    Vec3 a = s.segmentEnd(-1), b = s.segmentEnd(1);
    std::optional<ShapeHit> best = raySphere(o, d, a, s.radius, maxDistance);
    auto keep = [&](std::optional<ShapeHit> h) {
        if (h && (!best || h->distance < best->distance)) best = h;
    };
    keep(raySphere(o, d, b, s.radius, maxDistance));
    float length = 2 * s.halfSegment;
    if (length <= 0) return best;
    // The side of the cylinder between the caps; its flat ends lie inside the cap spheres.
    Vec3 u = (b - a) / length;
    Vec3 m = o - a;
    float mu = dot(m, u), du = dot(d, u);
    // Taking away the parts along the axis leaves a ray against a circle. dp is no longer of unit
    // length, hence the factor qa in the quadratic below.
    Vec3 mp = m - u * mu, dp = d - u * du;
    float qa = dot(dp, dp);
    // A ray parallel to the axis can enter only through a cap, and those are already tested.
    if (qa < kZeroLength) return best;
    float qb = dot(mp, dp), qc = dot(mp, mp) - s.radius * s.radius;
    float disc = qb * qb - qa * qc;
    if (disc < 0) return best;
    float t = (-qb - std::sqrt(disc)) / qa;
    float along = mu + t * du;
    // The quadratic describes an endless cylinder, so a crossing beyond either end of the segment
    // is dropped; the caps answer there.
    if (t >= 0 && t <= maxDistance && along >= 0 && along <= length)
        keep(ShapeHit{t, (mp + dp * t) / std::max(s.radius, kZeroLength)});
    return best;
}

Vec3 axisOf(const ColliderShape& s, int i) { return s.rotation * unitAxis(i); }

// Adds up the squared excess on each axis, and gives 0 inside the box. With half extents of 1, the
// local point (3, 0, 2) exceeds by 2 and 1, so the result is 5.
float distanceSquaredToBox(const ColliderShape& box, Vec3 p) {
    Vec3 l = box.rotation.conjugate() * (p - box.center);
    float d2 = 0;
    for (int i = 0; i < 3; ++i) {
        float d = std::fabs(component(l, i)) - component(box.halfExtents, i);
        if (d > 0) d2 += d * d;
    }
    return d2;
}

// Separating axes of two boxes: three face normals of each and the nine edge crossings.
bool boxesOverlap(const ColliderShape& a, const ColliderShape& b) {
    Vec3 ua[3] = {axisOf(a, 0), axisOf(a, 1), axisOf(a, 2)};
    Vec3 ub[3] = {axisOf(b, 0), axisOf(b, 1), axisOf(b, 2)};
    float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
    float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
    float r[3][3], absR[3][3];
    // The small term keeps near-parallel edges from producing a meaningless cross axis.
    constexpr float eps = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Entry i, j is the cosine between a's axis i and b's axis j. With it every later test
            // is done in a's frame, without turning any corners.
            r[i][j] = dot(ua[i], ub[j]);
            absR[i][j] = std::fabs(r[i][j]) + eps;
        }
    Vec3 d = b.center - a.center;
    float t[3] = {dot(d, ua[0]), dot(d, ua[1]), dot(d, ua[2])};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > ea[i] + eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2]) return false;
    for (int j = 0; j < 3; ++j) {
        // The centre offset along b's axis j, put together from its parts along a's axes.
        float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j] + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            // The crossing of two edges is not of unit length, but both sides carry the same
            // factor, so no root is needed. The comparison is strict, as in the face tests, so
            // boxes that just touch overlap.
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// Closest points of two segments (one or both may be a point), as squared distance.
float segmentsDistanceSquared(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    constexpr float tiny = kZeroLength;
    float s = 0, t = 0;
    if (a <= tiny && e <= tiny) return dot(r, r);
    if (a <= tiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = dot(d1, r);
        if (e <= tiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = dot(d1, d2), denom = a * e - b * b;
            // Parallel segments bring denom to about 0; s then starts at 0, and the steps below
            // find the matching t and correct s if t leaves its range.
            s = denom > tiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t falls outside 0 to 1 it is held at that end and s is solved again for it;
            // keeping the old s could give too long a distance.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    Vec3 gap = (p1 + d1 * s) - (p2 + d2 * t);
    return dot(gap, gap);
}

// The distance from a box along a segment is convex, so a golden-section search finds its
// least value; 40 rounds narrow the segment to a few billionths of its length.
bool segmentNearBox(const ColliderShape& box, Vec3 p, Vec3 q, float radius) {
    float r2 = radius * radius;
    auto f = [&](float t) { return distanceSquaredToBox(box, p + (q - p) * t); };
    // This ratio squared equals 1 minus itself, so one probe can be used again each round. From 0
    // to 1 the probes are 0.382 and 0.618; if hi drops to 0.618, the old 0.382 is the new x2.
    constexpr float g = 0.6180339887f;
    float lo = 0, hi = 1;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    // The search probes only inside the range, so the ends are tested apart. For a sphere p equals
    // q, and this test already gives the answer.
    if (f(0) <= r2 || f(1) <= r2) return true;
    for (int i = 0; i < 40; ++i) {
        if (f1 <= r2 || f2 <= r2) return true;
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = f(x2);
        }
    }
    return f1 <= r2 || f2 <= r2;
}

// Spheres and capsules are both a segment swept by a radius.
void sweptSegment(const ColliderShape& s, Vec3& p, Vec3& q) {
    if (s.kind == ColliderShape::Kind::Capsule) {
        p = s.segmentEnd(-1);
        q = s.segmentEnd(1);
    } else {
        p = q = s.center;
    }
}

}  // namespace

bool ColliderShape::overlaps(const ColliderShape& other) const {
    const ColliderShape* a = this;
    const ColliderShape* b = &other;
    // Puts a lone box into a, so that the cases below need not handle a sphere or capsule against
    // a box in both orders.
    if (a->kind != Kind::Box && b->kind == Kind::Box) std::swap(a, b);
    if (a->kind == Kind::Box && b->kind == Kind::Box) return boxesOverlap(*a, *b);
    Vec3 p2, q2;
    sweptSegment(*b, p2, q2);
    if (a->kind == Kind::Box) return segmentNearBox(*a, p2, q2, b->radius);
    Vec3 p1, q1;
    sweptSegment(*a, p1, q1);
    float reach = a->radius + b->radius;
    return segmentsDistanceSquared(p1, q1, p2, q2) <= reach * reach;
}

void ColliderShape::bounds(Vec3& lo, Vec3& hi) const {
    Vec3 extent;
    if (kind == Kind::Box) {
        for (int i = 0; i < 3; ++i) {
            Vec3 u = axisOf(*this, i) * component(halfExtents, i);
            // Each half axis adds its reach on every world axis. A box of half extents 1 turned 45
            // degrees about z reaches 0.707 + 0.707 = 1.414 along x.
            extent += Vec3{std::fabs(u.x), std::fabs(u.y), std::fabs(u.z)};
        }
    } else {
        Vec3 half = kind == Kind::Capsule ? segmentEnd(1) - center : Vec3{};
        extent = Vec3{std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)} + Vec3{radius, radius, radius};
    }
    lo = center - extent;
    hi = center + extent;
}

bool ColliderShape::sameSize(const ColliderShape& o) const {
    return kind == o.kind && halfExtents == o.halfExtents && radius == o.radius && halfSegment == o.halfSegment &&
           axis == o.axis;
}

Vec3 ColliderShape::segmentEnd(float side) const { return center + rotation * unitAxis(axis, side * halfSegment); }

bool ColliderShape::contains(Vec3 p) const {
    switch (kind) {
        case Kind::Box: {
            Vec3 l = rotation.conjugate() * (p - center);
            return std::fabs(l.x) <= halfExtents.x && std::fabs(l.y) <= halfExtents.y &&
                   std::fabs(l.z) <= halfExtents.z;
        }
        case Kind::Sphere: return (p - center).lengthSquared() <= radius * radius;
        case Kind::Capsule: {
            Vec3 a = segmentEnd(-1), b = segmentEnd(1);
            Vec3 ab = b - a;
            float len2 = ab.lengthSquared();
            // A capsule without a segment would divide by 0 here; t = 0 makes it a sphere test
            // about a.
            float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            return (p - (a + ab * t)).lengthSquared() <= radius * radius;
        }
    }
    return false;
}

std::optional<ShapeHit> ColliderShape::ray(Vec3 origin, Vec3 direction, float maxDistance) const {
    switch (kind) {
        case Kind::Box: return rayBox(*this, origin, direction, maxDistance);
        case Kind::Sphere: return raySphere(origin, direction, center, radius, maxDistance);
        case Kind::Capsule: return rayCapsule(*this, origin, direction, maxDistance);
    }
    return std::nullopt;
}

}  // namespace hr

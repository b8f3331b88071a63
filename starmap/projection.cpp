/*
 * Converts between sector cells and screen pixels with a parallel projection. Two angles give
 * three perpendicular unit axes (right, up, out); projecting takes a point's distance along each,
 * and panning, zooming and fitting move the centre or scale using the same axes. Depth is measured
 * from the sector's origin, not the camera centre, so panning leaves a chosen slab in place.
 */
#include "starmap/projection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

Vec3 Mid(const SectorMap& map) {
    return {(map.minX + map.maxX) / 2.0, (map.minY + map.maxY) / 2.0, (map.minZ + map.maxZ) / 2.0};
}

}  // namespace

// Has no Z part whatever the tilt. Yaw 0 gives +X and yaw 90 gives +Y.
Vec3 Camera::right() const {
    const double a = Radians(yaw);
    return {std::cos(a), std::sin(a), 0};
}

Vec3 Camera::up() const {
    const double a = Radians(yaw), t = Radians(tilt);
    return {-std::sin(a) * std::cos(t), std::cos(a) * std::cos(t), std::sin(t)};
}

// The cross product of right and up. At yaw 0 and tilt 90 it is -Y, so the viewer looks along +Y.
Vec3 Camera::out() const {
    const double a = Radians(yaw), t = Radians(tilt);
    return {std::sin(a) * std::sin(t), -std::cos(a) * std::sin(t), std::cos(t)};
}

// With the centre at the origin, scale 4 and a 1000 x 800 frame, cell (10, 5, 0) seen from the top
// lands at (540, 380).
ScreenPoint Project(const Camera& camera, const Vec3& p) {
    const Vec3 d{p.x - camera.centre.x, p.y - camera.centre.y, p.z - camera.centre.z};
    return {camera.width / 2.0 + camera.scale * Dot(d, camera.right()),
            camera.height / 2.0 - camera.scale * Dot(d, camera.up()), Dot(p, camera.out())};
}

void SetViewAngles(Camera& camera, MapView view) {
    switch (view) {
    case MapView::Top: camera.yaw = 0, camera.tilt = 0; break;
    case MapView::Front: camera.yaw = 0, camera.tilt = 90; break;
    case MapView::Side: camera.yaw = 90, camera.tilt = 90; break;
    case MapView::Free: break;
    }
}

Camera FitView(const SectorMap& map, MapView view, int width, int height) {
    Camera c;
    c.width = std::max(width, 1);
    c.height = std::max(height, 1);
    SetViewAngles(c, view);
    // A free view has no angles of its own here, so it starts from an oblique one.
    if (view == MapView::Free) c.yaw = 35, c.tilt = 55;
    c.centre = Mid(map);
    // The extent of the bounding box's corners across and up the screen.
    double w = 1, h = 1;
    // The three bits of k choose the minimum or maximum on each axis, which visits all eight
    // corners.
    for (int k = 0; k < 8; ++k) {
        const Vec3 corner{double(k & 1 ? map.maxX : map.minX), double(k & 2 ? map.maxY : map.minY),
                          double(k & 4 ? map.maxZ : map.minZ)};
        const Vec3 d{corner.x - c.centre.x, corner.y - c.centre.y, corner.z - c.centre.z};
        // The added 2 leaves a parsec on each side and keeps the divisor above zero for a single
        // system. For x 0..98 in 1000 pixels, w is 100 and the scale at most 9.4.
        w = std::max(w, 2 * std::fabs(Dot(d, c.right())) + 2);
        h = std::max(h, 2 * std::fabs(Dot(d, c.up())) + 2);
    }
    c.scale = std::min(0.94 * c.width / w, 0.94 * c.height / h);
    return c;
}

// Each pixel turns the view by 0.4 degrees, so 100 pixels make 40.
void Rotate(Camera& camera, double dx, double dy) {
    camera.yaw = std::fmod(camera.yaw - dx * 0.4, 360.0);
    camera.tilt = std::clamp(camera.tilt + dy * 0.4, -180.0, 180.0);
}

// The centre moves against the drag. dy keeps its sign because screen y runs opposite to the up
// axis.
void Pan(Camera& camera, double dx, double dy) {
    const Vec3 r = camera.right(), u = camera.up();
    const double a = -dx / camera.scale, b = dy / camera.scale;
    camera.centre.x += a * r.x + b * u.x;
    camera.centre.y += a * r.y + b * u.y;
    camera.centre.z += a * r.z + b * u.z;
}

void ZoomAt(Camera& camera, double factor, double px, double py) {
    const double next = std::clamp(camera.scale * factor, 0.05, 400.0);
    const double ox = px - camera.width / 2.0, oy = py - camera.height / 2.0;
    // The cell under the cursor stays under it: move the centre by the offset's change.
    Pan(camera, -ox, -oy);
    // Must stand between the two pans: the first brings the point under the cursor to the centre
    // at the old scale, the second takes it back at the new one. An offset of 100 pixels from
    // scale 4 to 5 moves the centre by 25 - 20 = 5 parsecs.
    camera.scale = next;
    Pan(camera, ox, oy);
}

// Depth is linear in the cell, so its extremes lie at corners of the box.
DepthRange SectorDepth(const SectorMap& map, const Camera& camera) {
    const Vec3 o = camera.out();
    DepthRange r{1e300, -1e300};
    for (int k = 0; k < 8; ++k) {
        const Vec3 corner{double(k & 1 ? map.maxX : map.minX), double(k & 2 ? map.maxY : map.minY),
                          double(k & 4 ? map.maxZ : map.minZ)};
        const double d = Dot(corner, o);
        r.lo = std::min(r.lo, d), r.hi = std::max(r.hi, d);
    }
    return r;
}

#pragma once
// The map's camera: a view direction (yaw about the sector's Z axis, then a tilt), a centre
// and a scale. Screen x grows to the right, screen y downwards; depth grows towards the
// viewer. The three fixed views are particular angles of the same camera.
#include <cstdint>

#include "starmap/map_model.h"

enum class MapView { Top, Front, Side, Free };

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct Camera {
    double yaw = 0;    // degrees
    double tilt = 0;   // degrees; 0 looks down the Z axis, 90 looks along +Y
    Vec3 centre;       // parsecs, shown in the middle of the frame
    double scale = 4;  // pixels per parsec
    int width = 1000, height = 800;

    Vec3 right() const;
    Vec3 up() const;
    Vec3 out() const;  // towards the viewer
};

struct ScreenPoint {
    double x = 0, y = 0, depth = 0;
};

ScreenPoint Project(const Camera& camera, const Vec3& p);
inline Vec3 Cell(const MapSystem& s) { return {double(s.x), double(s.y), double(s.z)}; }

// The camera of a fixed view with the sector's whole extent fitted into width x height.
Camera FitView(const SectorMap& map, MapView view, int width, int height);
// Angles of the fixed views (Free keeps the camera's).
void SetViewAngles(Camera& camera, MapView view);

// Dragging by (dx, dy) pixels: rotation about the vertical and the horizontal screen axes.
void Rotate(Camera& camera, double dx, double dy);
// Moving the picture by (dx, dy) pixels.
void Pan(Camera& camera, double dx, double dy);
// Zoom by factor, keeping the point under (px, py) where it is.
void ZoomAt(Camera& camera, double factor, double px, double py);

// The depth range (along the camera's out axis, measured from the origin) that the sector's
// bounding box spans: the slab is chosen inside it.
struct DepthRange {
    double lo = 0, hi = 0;
};
DepthRange SectorDepth(const SectorMap& map, const Camera& camera);

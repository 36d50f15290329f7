#pragma once
#include <memory>

#include "platform/render/Mesh.h"

/// The built-in "sphere" at a detail fit for its size on screen: the coarsest of "sphere",
/// "coarse-sphere" and two coarser spheres whose surface strays from the true sphere of
/// `radius` pixels by at most `tolerance` pixels. A radius that is not finite, or more than the
/// finest keeps within the tolerance, gets "sphere" itself.
const std::shared_ptr<const Mesh>& SphereForRadius(float radius, float tolerance = 1.0f);

/// The largest gap between a sphere mesh centred on the origin and its true sphere, as a
/// fraction of the radius: how far the flat triangles sink below the curved surface.
float SphereSag(const Mesh& sphere);

#pragma once

#include "engine/physics/Mesh.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

/// Shapes renderers need beyond the ones Mesh builds for colliders, and the normals a lit shader reads.
/// Like Mesh's own shapes: local space in metres, centred on the origin, wound counter-clockwise seen
/// from outside.
namespace MeshShapes {

/// A cut gem standing on the y axis: a flat table on top, a crown down to the girdle (its widest ring,
/// `radius`), then a pavilion down to a point. `height` from point to table, `facets` round the girdle.
/// Every triangle has its own corners, so the facets light flat.
Mesh Gem(float radius, float height, int facets = 8);
/// A flat rectangle in the xz plane facing up (+y): `width` along x, `depth` along z, cut into
/// `divisions` × `divisions` cells so fog and light vary across a large floor.
Mesh Plane(float width, float depth, int divisions = 1);

/// One normal per vertex: the area-weighted mean of the faces that use it (a vertex shared by smooth
/// faces gets a smooth normal; the gem's and box's own corners get their face's).
std::vector<Vec3> VertexNormals(const Mesh& mesh);

/// The short forms Mesh::Parse reads, plus "gem(radius,height)", "gem(radius,height,facets)",
/// "plane(width,depth)" and "plane(width,depth,divisions)". Null when the text names no shape or its
/// numbers do not fit it.
std::shared_ptr<const Mesh> Parse(std::string_view text);

} // namespace MeshShapes

} // namespace Engine

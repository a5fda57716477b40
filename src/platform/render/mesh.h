#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/math.h"

namespace platform {

// Triangles ready to draw. Axes as everywhere in the game: y up, z forward, x right (left-handed);
// a triangle's corners run clockwise seen from the side its normal points to.
class Mesh final : public Asset {
public:
    static constexpr const char* kAssetKind = "mesh";

    std::vector<Vec3> positions;    // m, in the object's local axes
    std::vector<Vec3> normals;      // unit length, one per position
    std::vector<Vec2> uvs;          // texture coordinates, one per position
    std::vector<uint32_t> indices;  // three per triangle

    int32_t vertexCount() const { return static_cast<int32_t>(positions.size()); }
    int32_t triangleCount() const { return static_cast<int32_t>(indices.size() / 3); }
    // Smallest and largest corner of the box around every position.
    void bounds(Vec3& min, Vec3& max) const;
    // Normals as the area-weighted average of the triangles that share each position.
    void computeNormals();
};

// Reads a mesh file under assets/: JSON {"positions": [x, y, z, ...], "indices": [...],
// "normals": [...], "uvs": [u, v, ...]} (normals and uvs optional), or Wavefront OBJ (".obj":
// v, vt, vn and f lines; polygons are split into triangles). OBJ files come from right-handed
// tools, so z is mirrored into the game's axes and the winding turned. Null, with the path and the line or
// key, on error.
std::shared_ptr<Mesh> loadMesh(AssetLibrary& from, const std::string& path, std::string& error);
bool parseMeshJson(const std::string& text, Mesh& out, std::string& error);
bool parseMeshObj(const std::string& text, Mesh& out, std::string& error);

}  // namespace platform

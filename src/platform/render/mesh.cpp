/*
 * Turns mesh text, JSON or OBJ, into vertex and index arrays ready to draw. loadMesh reads the
 * bytes, picks a parser by the path's ending and puts the path in front of the parser's message.
 * Both parsers need an empty Mesh, since they append indices to it, and both finish in checkMesh,
 * which checks the indices before anything follows them and then brings normals and uvs to one per
 * position. A failed parse gives its reason in `error` and may leave the Mesh partly filled.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <sstream>

namespace platform {

// Both corners start at the first position, not at zero, so a mesh lying away from the origin
// doesn't get a box stretched to reach it. Without positions both are Vec3{}.
void Mesh::bounds(Vec3& min, Vec3& max) const {
    min = max = positions.empty() ? Vec3{} : positions[0];
    for (Vec3 p : positions) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
}

// The indices are followed unchecked, so they must already lie within `positions`.
void Mesh::computeNormals() {
    normals.assign(positions.size(), Vec3{});
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vec3 a = positions[indices[i]];
        Vec3 b = positions[indices[i + 1]];
        Vec3 c = positions[indices[i + 2]];
        // The cross product is twice as long as the triangle's area, so adding it unnormalized is
        // what gives larger triangles more weight.
        Vec3 n = cross(b - a, c - a);
        for (size_t k = 0; k < 3; ++k) {
            normals[indices[i + k]] += n;
        }
    }
    for (Vec3& n : normals) {
        // A position used by no triangle, or only by triangles without area, sums to zero and has
        // no direction to normalize.
        n = n.lengthSquared() > 1e-20f ? n.normalized() : kUp;
    }
}

namespace {

bool checkMesh(Mesh& m, std::string& error) {
    if (m.indices.size() % 3 != 0) {
        error = "expected three indices per triangle, found " + std::to_string(m.indices.size());
        return false;
    }
    for (uint32_t i : m.indices) {
        if (i >= m.positions.size()) {
            error = "index " + std::to_string(i) + " is past the " + std::to_string(m.positions.size()) +
                    " positions";
            return false;
        }
    }
    // Must follow the index check, because computeNormals looks up positions by index. Any
    // difference in count, such as a file without normals, replaces the whole set.
    if (m.normals.size() != m.positions.size()) {
        m.computeNormals();
    }
    for (Vec3& n : m.normals) {
        n = n.lengthSquared() > 1e-20f ? n.normalized() : kUp;
    }
    m.uvs.resize(m.positions.size());
    return true;
}

void setPart(Vec3& v, size_t i, float f) {
    (i == 0 ? v.x : i == 1 ? v.y : v.z) = f;
}
void setPart(Vec2& v, size_t i, float f) {
    (i == 0 ? v.x : v.y) = f;
}

// Element i fills part i % N of entry i / N: with N = 3, element 7 is the y of entry 2. A missing
// key succeeds and leaves `out` alone, which is what makes a key optional.
template <class T, size_t N>
bool readTuples(const nlohmann::json& doc, const char* key, std::vector<T>& out, std::string& error) {
    if (!doc.contains(key)) {
        return true;
    }
    const auto& v = doc[key];
    if (!v.is_array() || v.size() % N != 0) {
        error = std::string("/") + key + ": expected a flat array of numbers, " + std::to_string(N) +
                " per entry";
        return false;
    }
    out.resize(v.size() / N);
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) {
            error = std::string("/") + key + "/" + std::to_string(i) + ": expected a number";
            return false;
        }
        setPart(out[i / N], i % N, v[i].get<float>());
    }
    return true;
}

}  // namespace

bool parseMeshJson(const std::string& text, Mesh& out, std::string& error) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and is reported like any other error.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "expected a JSON object with \"positions\" and \"indices\"";
        return false;
    }
    if (!readTuples<Vec3, 3>(doc, "positions", out.positions, error) ||
        !readTuples<Vec3, 3>(doc, "normals", out.normals, error) ||
        !readTuples<Vec2, 2>(doc, "uvs", out.uvs, error)) {
        return false;
    }
    // A missing key reads as an empty list, giving a mesh without triangles.
    const auto& idx = doc.contains("indices") ? doc["indices"] : nlohmann::json::array();
    if (!idx.is_array()) {
        error = "/indices: expected an array of vertex numbers";
        return false;
    }
    for (size_t i = 0; i < idx.size(); ++i) {
        if (!idx[i].is_number_unsigned() && !(idx[i].is_number_integer() && idx[i].get<int64_t>() >= 0)) {
            error = "/indices/" + std::to_string(i) + ": expected a vertex number (0 or more)";
            return false;
        }
        int64_t v = idx[i].get<int64_t>();
        // The clamp keeps 4294967296, for one, from wrapping to a valid 0 in the cast: it becomes
        // 4294967295, which checkMesh rejects as past the positions.
        out.indices.push_back(static_cast<uint32_t>(std::min<int64_t>(v, UINT32_MAX)));
    }
    // Has to be tested before checkMesh, whose resize would pad or cut the pairs to fit without a
    // word.
    if (!out.uvs.empty() && out.uvs.size() != out.positions.size()) {
        error = "/uvs: expected one pair per position";
        return false;
    }
    return checkMesh(out, error);
}

// Each face corner becomes a vertex of its own, because OBJ numbers positions, uvs and normals
// separately while Mesh has one index for all three. A cube of six quads thus gives 24 positions
// and 36 indices. Lines with other tags are skipped.
bool parseMeshObj(const std::string& text, Mesh& out, std::string& error) {
    std::vector<Vec3> v;
    std::vector<Vec3> vn;
    std::vector<Vec2> vt;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool anyNormal = false;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string tag;
        ls >> tag;
        auto bad = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return false;
        };
        if (tag == "v" || tag == "vn") {
            Vec3 p;
            if (!(ls >> p.x >> p.y >> p.z)) {
                return bad("expected three numbers");
            }
            p.z = -p.z;
            (tag == "v" ? v : vn).push_back(p);
        } else if (tag == "vt") {
            Vec2 t;
            if (!(ls >> t.x >> t.y)) {
                return bad("expected two numbers");
            }
            vt.push_back(t);
        } else if (tag == "f") {
            std::vector<uint32_t> corners;
            std::string corner;
            while (ls >> corner) {
                // Zero marks a part left out, as OBJ numbers start at 1. "3//7" gives 3, 0, 7.
                int idx[3] = {0, 0, 0};
                size_t start = 0;
                for (int part = 0; part < 3 && start <= corner.size(); ++part) {
                    size_t slash = corner.find('/', start);
                    std::string_view piece(corner.data() + start,
                                           (slash == std::string::npos ? corner.size() : slash) - start);
                    if (!piece.empty()) {
                        auto res = std::from_chars(piece.data(), piece.data() + piece.size(), idx[part]);
                        if (res.ec != std::errc{} || res.ptr != piece.data() + piece.size()) {
                            return bad("expected a corner v, v/vt, v//vn or v/vt/vn, found \"" + corner +
                                       "\"");
                        }
                    }
                    if (slash == std::string::npos) {
                        break;
                    }
                    start = slash + 1;
                }
                // Positive numbers count from 1 and negative ones back from the latest entry. With
                // 8 entries, 1 gives 0, -1 gives 7, and both 0 and 9 give -1.
                auto resolve = [](int i, size_t count) -> int64_t {
                    int64_t r = i < 0 ? static_cast<int64_t>(count) + i : static_cast<int64_t>(i) - 1;
                    return r >= 0 && r < static_cast<int64_t>(count) ? r : -1;
                };
                int64_t pi = resolve(idx[0], v.size());
                if (pi < 0) {
                    return bad("the corner \"" + corner + "\" names no vertex defined before it");
                }
                // Only the position is required: a uv or normal that is absent or out of range
                // falls back to a default value.
                int64_t ti = idx[1] ? resolve(idx[1], vt.size()) : -1;
                int64_t ni = idx[2] ? resolve(idx[2], vn.size()) : -1;
                out.positions.push_back(v[static_cast<size_t>(pi)]);
                out.uvs.push_back(ti >= 0 ? vt[static_cast<size_t>(ti)] : Vec2{});
                out.normals.push_back(ni >= 0 ? vn[static_cast<size_t>(ni)] : Vec3{});
                anyNormal = anyNormal || ni >= 0;
                corners.push_back(static_cast<uint32_t>(out.positions.size() - 1));
            }
            if (corners.size() < 3) {
                return bad("expected a face of three corners or more");
            }
            // Splits the polygon into a fan around its first corner: corners 0 1 2 3 give 0 2 1
            // and 0 3 2.
            for (size_t k = 1; k + 1 < corners.size(); ++k) {
                // The mirror turns the winding round as well.
                out.indices.insert(out.indices.end(), {corners[0], corners[k + 1], corners[k]});
            }
        }
    }
    // Emptying the list makes the counts differ, so checkMesh computes normals. Left in place, the
    // zero placeholders would all be turned into kUp.
    if (!anyNormal) {
        out.normals.clear();
    }
    return checkMesh(out, error);
}

std::shared_ptr<Mesh> loadMesh(AssetLibrary& from, const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!from.read(path, bytes, error)) {
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    std::string text(bytes.begin(), bytes.end());
    // The length test keeps the subtraction from wrapping on short paths. The match is
    // case-sensitive, and any other ending is read as JSON.
    bool obj = path.size() >= 4 && path.compare(path.size() - 4, 4, ".obj") == 0;
    std::string why;
    if (!(obj ? parseMeshObj(text, *mesh, why) : parseMeshJson(text, *mesh, why))) {
        error = path + ": " + why;
        return nullptr;
    }
    return mesh;
}

}  // namespace platform

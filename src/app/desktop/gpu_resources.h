#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "app/desktop/gl_api.h"
#include "platform/core/math.h"

// Declared only: the render and UI models each have types the other also names.
namespace platform {
class Mesh;
class MeshRenderer;
class Sprite;
class Texture;
}  // namespace platform

namespace app::desktop {

// A mesh in GPU buffers, with the sphere around it for culling.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLsizei indexCount = 0;
    platform::Vec3 centre;  // local
    float radius = 0;       // local, m
};

// The GPU copies of meshes, textures and sprites, made on first use and let go of when their
// asset is gone. Generated shapes of the same kind and size share one copy.
class GpuResources {
public:
    GpuResources() = default;
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    void create();
    const GpuMesh& mesh(const platform::MeshRenderer& renderer);
    GLuint texture(const std::shared_ptr<platform::Texture>& texture);
    GLuint sprite(const std::shared_ptr<platform::Sprite>& sprite);
    // A cube map of six face textures (+x, -x, +y, -y, +z, -z); 0 when a face is missing.
    GLuint cubeMap(const std::array<std::shared_ptr<platform::Texture>, 6>& faces);
    GLuint white() const { return white_; }
    // How smooth mipmapped textures and sprites are read: blending two mipmap levels, or filtered
    // within the nearest one (a software rasteriser pays nearly twice for the blend); `Texels`
    // reads the nearest texel of the nearest level from tiled textures (repeating ones: the ground,
    // the roads), and reads the others and the sprites as `OneLevel`.
    enum class Filtering { Texels, OneLevel, Blended };
    void setFiltering(Filtering filtering);
    // Frees the copies of assets that no longer exist.
    void collect();

private:
    struct Owned {
        std::weak_ptr<const void> owner;
        GLuint id = 0;
        bool smoothMipmaps = false;
        bool tiled = false;  // repeats
    };
    struct OwnedMesh {
        std::weak_ptr<const void> owner;
        GpuMesh mesh;
    };
    using ShapeKey = std::tuple<int, float, float, float, int, float>;
    static constexpr size_t kMaxShapes = 1024;

    // A texture's pixels: its own, or read back into `readBack` from its GPU copy once they were
    // let go of; null when it has neither.
    const uint8_t* pixels(const platform::Texture& texture, std::vector<uint8_t>& readBack) const;
    // The filters of a smooth mipmapped texture or sprite under the current filtering.
    GLint minFilter(bool tiled) const;
    GLint magFilter(bool tiled) const;
    void applyFilters(const Owned& slot) const;
    static GpuMesh upload(const platform::Mesh& mesh);
    static void release(GpuMesh& mesh);

    std::map<ShapeKey, GpuMesh> shapes_;
    std::unordered_map<const void*, OwnedMesh> files_;
    std::unordered_map<const void*, Owned> textures_;
    std::unordered_map<const void*, Owned> sprites_;
    std::map<std::array<const void*, 6>, Owned> cubes_;
    GLuint white_ = 0;
    Filtering filtering_ = Filtering::Blended;
};

}  // namespace app::desktop

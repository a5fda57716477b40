/*
 * Keeps GPU copies of meshes, textures, sprites and cube maps, made the first time a renderer asks
 * for them. Assets are found by address and generated shapes by their parameters; each asset entry
 * also watches its owner, so an address reused by a new object is not taken for the old one.
 * Texture pixels are freed after upload and read back from the GPU if a cube map needs them.
 * create() comes first, as its white texture is the fallback, and collect() runs between frames to
 * delete what has lost its owner. Everything here needs a current GL context.
 */
#include "app/desktop/gpu_resources.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "app/desktop/gl_api.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/sprite.h"

namespace app::desktop {

namespace {

// Interleaved as it goes to the GPU: 32 bytes a vertex, with the normal at byte 12 and the texture
// coordinates at byte 24. The attribute pointers in upload() take their offsets from this layout.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};

// Smooth mipmapped textures are trilinear until the filtering says otherwise (see setFiltering); no
// anisotropy, as software rasterisers pay for every extra sample.
GLuint makeTexture(int width, int height, const uint8_t* rgba, bool repeat, bool linear, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    } else {
        // GL's default minifying filter expects mipmaps; left in place, a texture with only level
        // 0 would be incomplete and would not sample as its image.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    }
    return id;
}

// Guards uploads against reading past the pixels: a 2 x 2 image needs at least 16 bytes. It also
// turns false once texture() has freed the pixels, though width and height remain.
bool validImage(const platform::ImagePixels& image) {
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() >= static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
}

}  // namespace

// Runs while the context still exists, because FrontEnd destroys this object before its window.
GpuResources::~GpuResources() {
    for (auto& [key, m] : shapes_) {
        release(m);
    }
    for (auto& [key, m] : files_) {
        release(m.mesh);
    }
    for (auto* table : {&textures_, &sprites_}) {
        for (auto& [key, t] : *table) {
            glDeleteTextures(1, &t.id);
        }
    }
    for (auto& [key, t] : cubes_) {
        glDeleteTextures(1, &t.id);
    }
    // The white texture is handed out as a fallback but never stored in a table, so the loops
    // above do not delete it.
    if (white_) {
        glDeleteTextures(1, &white_);
    }
}

void GpuResources::create() {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = makeTexture(1, 1, white, true, false, false);
}

// Builds one vertex per position. A missing normal points up and missing texture coordinates take
// their default, so shorter arrays are not read past their end.
GpuMesh GpuResources::upload(const platform::Mesh& mesh) {
    GpuMesh g;
    std::vector<Vertex> vertices(mesh.positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        auto p = mesh.positions[i];
        auto n = i < mesh.normals.size() ? mesh.normals[i] : platform::Vec3{0, 1, 0};
        auto t = i < mesh.uvs.size() ? mesh.uvs[i] : platform::Vec2{};
        vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}};
    }
    std::vector<uint32_t> indices;
    indices.reserve(mesh.indices.size());
    // Only whole triangles are taken: with 7 indices the loop runs at 0 and 3 and leaves out the
    // last one.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        // A triangle naming a missing corner is left out rather than read past the buffer.
        if (mesh.indices[i] < vertices.size() && mesh.indices[i + 1] < vertices.size() &&
            mesh.indices[i + 2] < vertices.size()) {
            indices.insert(indices.end(), {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
        }
    }
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &g.ebo);
    // The index buffer binding is recorded in the bound vertex array, so the array must be bound
    // before this and stay bound until the attributes are set.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // Unbound so that later index buffer bindings do not end up in this mesh's vertex array.
    glBindVertexArray(0);
    // Counts the indices kept, which can be fewer than the mesh has.
    g.indexCount = static_cast<GLsizei>(indices.size());
    platform::Vec3 lo;
    platform::Vec3 hi;
    if (!mesh.positions.empty()) {
        mesh.bounds(lo, hi);
    }
    // A sphere around the bounding box: corners (-1, 0, -1) and (1, 2, 1) give centre (0, 1, 0)
    // and radius √3, about 1.73. It encloses the box, so it can be larger than the tightest
    // sphere.
    g.centre = (lo + hi) * 0.5f;
    g.radius = ((hi - lo) * 0.5f).length();
    return g;
}

// GL ignores the name 0 when deleting, so an empty mesh may be passed, as mesh() does for a new
// slot. Clearing the struct makes a second release harmless.
void GpuResources::release(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ebo);
    mesh = {};
}

const GpuMesh& GpuResources::mesh(const platform::MeshRenderer& renderer) {
    if (renderer.mesh) {
        // Inserts an empty slot for a mesh not seen before; its `vao` of 0 then leads to the
        // upload below.
        auto& slot = files_[renderer.mesh.get()];
        // An expired owner means that another mesh once lived at this address, so its buffers are
        // replaced. While the owner lives, changes made to the mesh in place are not uploaded.
        if (slot.owner.expired() || slot.mesh.vao == 0) {
            release(slot.mesh);
            slot.mesh = upload(*renderer.mesh);
            slot.owner = renderer.mesh;
        }
        return slot.mesh;
    }
    using Shape = platform::MeshRenderer::Shape;
    bool arc = renderer.shape == Shape::Arc;
    // Segments and arc degrees enter the key only for shapes listed here as using them. Boxes that
    // differ just in `segments` therefore share one upload, while two cylinders with 8 and 16
    // segments get one each.
    ShapeKey key{static_cast<int>(renderer.shape),
                 renderer.size.x,
                 renderer.size.y,
                 renderer.size.z,
                 renderer.shape == Shape::Cylinder || renderer.shape == Shape::Sphere ||
                         renderer.shape == Shape::Cone || arc
                     ? renderer.segments
                     : 0,
                 arc ? renderer.arcDegrees : 0.0f};
    auto found = shapes_.find(key);
    if (found != shapes_.end()) {
        return found->second;
    }
    return shapes_[key] = upload(renderer.sharedMesh());
}

GLuint GpuResources::texture(const std::shared_ptr<platform::Texture>& texture) {
    if (!texture) {
        return white_;
    }
    // The cache is asked before the pixels are checked, because an uploaded texture has none left;
    // the other way round it would turn white on its second use.
    auto found = textures_.find(texture.get());
    if (found != textures_.end() && found->second.id && !found->second.owner.expired()) {
        return found->second.id;
    }
    // Tested before the slot is made, so an unusable image leaves no entry and is tried again once
    // it has pixels.
    if (!validImage(texture->image)) {
        return white_;
    }
    auto& slot = textures_[texture.get()];
    // The slot may still hold the texture of an earlier object at the same address.
    if (slot.id) {
        glDeleteTextures(1, &slot.id);
    }
    auto& img = texture->image;
    bool linear = texture->filter == platform::TextureFilter::Linear;
    bool repeat = texture->wrap == platform::TextureWrap::Repeat;
    slot.id = makeTexture(img.width, img.height, img.rgba.data(), repeat, linear, texture->mipmaps);
    slot.owner = texture;
    // Only linear textures with mipmaps follow setFiltering(); the others keep the filters
    // makeTexture() gave them.
    slot.smoothMipmaps = linear && texture->mipmaps;
    slot.tiled = repeat;
    // makeTexture() always starts smooth textures as trilinear, so the filtering now in force is
    // put on top.
    applyFilters(slot);
    // The GPU copy is the one drawn from from now on: the pixels are let go of (a cube map that
    // wants them later reads them back), the size stays for whoever asks.
    std::vector<uint8_t>().swap(img.rgba);
    return slot.id;
}

void GpuResources::setFiltering(Filtering filtering) {
    if (filtering == filtering_) {
        return;
    }
    filtering_ = filtering;
    // Textures already uploaded are changed in place; later ones pick up `filtering_` when they
    // are made.
    for (auto* table : {&textures_, &sprites_}) {
        for (const auto& [key, slot] : *table) {
            applyFilters(slot);
        }
    }
}

// Blended mixes two mipmap levels; otherwise one level is used. Under Texels a tiled texture also
// reads a single texel, while one that is clamped keeps smooth sampling within its level.
GLint GpuResources::minFilter(bool tiled) const {
    if (filtering_ == Filtering::Texels && tiled) {
        return GL_NEAREST_MIPMAP_NEAREST;
    }
    return filtering_ == Filtering::Blended ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

GLint GpuResources::magFilter(bool tiled) const {
    return filtering_ == Filtering::Texels && tiled ? GL_NEAREST : GL_LINEAR;
}

void GpuResources::applyFilters(const Owned& slot) const {
    if (slot.id && slot.smoothMipmaps) {
        glBindTexture(GL_TEXTURE_2D, slot.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter(slot.tiled));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter(slot.tiled));
    }
}

// Sprites are clamped, linear and mipmapped, and unlike textures they keep their pixels after
// upload. A sprite with no size or too few bytes draws as white.
GLuint GpuResources::sprite(const std::shared_ptr<platform::Sprite>& sprite) {
    if (!sprite || sprite->width <= 0 || sprite->height <= 0 ||
        sprite->pixels.size() <
            static_cast<size_t>(sprite->width) * static_cast<size_t>(sprite->height) * 4) {
        return white_;
    }
    auto& slot = sprites_[sprite.get()];
    // Uploaded once for as long as the sprite lives; pixels changed afterwards do not reach the
    // GPU.
    if (slot.owner.expired() || slot.id == 0) {
        if (slot.id) {
            glDeleteTextures(1, &slot.id);
        }
        slot.id = makeTexture(sprite->width, sprite->height, sprite->pixels.data(), false, true, true);
        slot.owner = sprite;
        slot.smoothMipmaps = true;
        applyFilters(slot);
    }
    return slot.id;
}

// Gives the CPU pixels while they exist, otherwise a copy of the GPU texture placed in `readBack`.
// The caller must keep `readBack` alive and unchanged while it uses the pointer. Null means that
// neither source could be read.
const uint8_t* GpuResources::pixels(const platform::Texture& texture, std::vector<uint8_t>& readBack) const {
    if (validImage(texture.image)) {
        return texture.image.rgba.data();
    }
    auto found = textures_.find(&texture);
    if (found == textures_.end() || !found->second.id || texture.image.width <= 0 ||
        texture.image.height <= 0) {
        return nullptr;
    }
    readBack.resize(static_cast<size_t>(texture.image.width) * static_cast<size_t>(texture.image.height) * 4);
    // Read through a framebuffer of its own: OpenGL ES cannot read a texture directly.
    GLint before = 0;
    // Remembered and bound again below, so that a read in the middle of a frame does not redirect
    // the draws that follow.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, found->second.id, 0);
    // Reading from an incomplete framebuffer is a GL error and would leave `readBack` without the
    // picture.
    const bool readable = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (readable) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, texture.image.width, texture.image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                     readBack.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(before));
    glDeleteFramebuffers(1, &framebuffer);
    return readable ? readBack.data() : nullptr;
}

GLuint GpuResources::cubeMap(const std::array<std::shared_ptr<platform::Texture>, 6>& faces) {
    // The six addresses in order form the key, so the same faces in another order make another
    // cube map.
    std::array<const void*, 6> key{};
    for (size_t i = 0; i < 6; ++i) {
        if (!faces[i]) {
            // A cube map with a missing face yields 0, not the white texture, which is a 2-D one
            // and cannot be bound as a cube map.
            return 0;
        }
        key[i] = faces[i].get();
    }
    if (auto found = cubes_.find(key);
        found != cubes_.end() && found->second.id && !found->second.owner.expired()) {
        return found->second.id;
    }
    // Holds the pixels read back for each face; `rgba` may point into it, so it has to last until
    // the uploads below are done.
    std::array<std::vector<uint8_t>, 6> readBack;
    std::array<const uint8_t*, 6> rgba{};
    for (size_t i = 0; i < 6; ++i) {
        // All faces are fetched before a slot is made, so a failure leaves no half-filled cube map
        // in the cache.
        rgba[i] = pixels(*faces[i], readBack[i]);
        if (!rgba[i]) {
            return 0;
        }
    }
    auto& slot = cubes_[key];
    if (slot.id) {
        glDeleteTextures(1, &slot.id);
    }
    glGenTextures(1, &slot.id);
    glBindTexture(GL_TEXTURE_CUBE_MAP, slot.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t i = 0; i < 6; ++i) {
        const auto& img = faces[i]->image;
        // GL numbers the face targets consecutively as +X, -X, +Y, -Y, +Z, -Z, so faces[2] becomes
        // +Y.
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(i), 0, GL_RGBA8, img.width,
                     img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba[i]);
    }
    // Only level 0 exists, so the minifying filter must be one that does not use mipmaps.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R}) {
        glTexParameteri(GL_TEXTURE_CUBE_MAP, axis, GL_CLAMP_TO_EDGE);
    }
    slot.owner = faces[0];
    return slot.id;
}

// Deletes buffers and textures that mesh(), texture() and the others may have just returned, so it
// belongs after the frame's last draw, where FrontEnd calls it.
void GpuResources::collect() {
    // Shapes whose size keeps changing (an animated scale of a generated box) would pile up.
    if (shapes_.size() > kMaxShapes) {
        // The whole table goes, shapes still in use included; mesh() uploads those again when they
        // are next drawn.
        for (auto& [key, m] : shapes_) {
            release(m);
        }
        shapes_.clear();
    }
    for (auto it = files_.begin(); it != files_.end();) {
        if (it->second.owner.expired()) {
            release(it->second.mesh);
            // erase() returns the entry after the removed one, so the iterator moves on only in
            // the other branch.
            it = files_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto* table : {&textures_, &sprites_}) {
        for (auto it = table->begin(); it != table->end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = table->erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto it = cubes_.begin(); it != cubes_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = cubes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace app::desktop

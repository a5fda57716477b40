#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/font_face.h"
#include "app/desktop/gl_program.h"
#include "app/desktop/glyph_atlas.h"
#include "app/desktop/gpu_resources.h"
#include "app/desktop/text_layout.h"
#include "platform/core/math.h"

namespace platform {
struct DrawItem;
class Font;
class World;
}  // namespace platform

namespace app::desktop {

// Draws the UI's draw list over the 3-D view: images (whole or filled) as triangle fans, sliced
// images as their nine quads, labels as glyphs from the atlas, batched by texture.
class UiRenderer {
public:
    explicit UiRenderer(GpuResources& resources) : resources_(resources) {}

    // Builds the program and reads the default fonts from the assets folder.
    bool create(const std::string& assetsDir, std::string& error);
    // Draws the world's UI: its canvases' draw list, back to front.
    void drawWorld(platform::World& world, int screenWidth, int screenHeight);
    void draw(const std::vector<platform::DrawItem>& items, int screenWidth, int screenHeight);

    // A plain rectangle and a line of text in window pixels, for the front end's own overlays.
    void begin(int screenWidth, int screenHeight);
    void rect(float x, float y, float w, float h, platform::Color color);
    void text(const std::string& utf8, float x, float y, float w, float h, float sizePx, platform::Color color,
              bool bold, int alignX, int alignY);
    void end();

    const FontFace* defaultFace(bool bold) const { return bold ? &bold_ : &regular_; }

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
    };
    struct Faces {
        std::weak_ptr<const void> owner;
        std::unique_ptr<FontFace> regular;
        std::unique_ptr<FontFace> bold;
    };

    void image(const platform::DrawItem& item);
    void label(const platform::DrawItem& item);
    // Places laid-out text in a box whose top left is `origin`, with its x and y axes (unit vectors
    // in window pixels).
    void glyphs(const TextBlock& block, platform::Vec2 origin, platform::Vec2 ax, platform::Vec2 ay, bool fauxBold);
    const FontFace* face(const std::shared_ptr<platform::Font>& font, bool bold, bool& fauxBold);
    void useTexture(GLuint texture);
    void triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    void flush();

    GpuResources& resources_;
    GlProgram program_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GlyphAtlas atlas_;
    FontFace regular_;
    FontFace bold_;
    bool haveBold_ = false;
    int nextFaceId_ = 3;
    std::map<const void*, Faces> faces_;
    std::vector<Vertex> vertices_;
    GLuint texture_ = 0;
};

}  // namespace app::desktop

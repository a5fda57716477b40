#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/gl_program.h"
#include "app/desktop/glyph_atlas.h"
#include "app/desktop/gpu_resources.h"
#include "app/desktop/text_layout.h"
#include "app/desktop/ui_cover.h"
#include "platform/core/asset.h"
#include "platform/core/math.h"
#include "platform/ui/font_face.h"

namespace platform {
struct DrawItem;
class Sprite;
class Font;
}  // namespace platform

namespace app::desktop {

// Draws the UI's draw list over the 3-D view: images (whole or filled) as triangle fans, sliced
// images as their nine quads, labels as glyphs from the atlas, batched by texture.
class UiRenderer {
public:
    explicit UiRenderer(GpuResources& resources) : resources_(resources) {}

    // Builds the program and reads the default fonts from the game's assets.
    bool create(platform::AssetLibrary& assets, std::string& error);
    // A frame's draw list (the canvases', back to front) in two steps around the 3-D view: laid
    // out first, so that what its opaque parts hide is known before the view is drawn, and drawn
    // over the view afterwards.
    void prepare(const std::vector<platform::DrawItem>& items, int screenWidth, int screenHeight);
    // The pixels that the prepared list covers with opaque colour: nothing behind them is seen.
    const std::vector<PixelRect>& opaqueCover() const { return cover_; }
    void drawPrepared();

    // A plain rectangle and a line of text in window pixels, for the front end's own overlays.
    void begin(int screenWidth, int screenHeight);
    void rect(float x, float y, float w, float h, platform::Color color);
    void text(const std::string& utf8, float x, float y, float w, float h, float sizePx,
              platform::Color color, bool bold, int alignX, int alignY);
    void end();

    const platform::FontFace* defaultFace(bool bold) const { return bold ? &bold_ : &regular_; }

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
    };
    struct Faces {
        std::weak_ptr<const void> owner;
        std::unique_ptr<platform::FontFace> ownRegular;
        std::unique_ptr<platform::FontFace> ownBold;
        const platform::FontFace* regular = nullptr;
        const platform::FontFace* bold = nullptr;
    };

    // The colour that a sprite has all over inside its border (the middle of a rounded panel),
    // if it has one: that part is then drawn without reading the texture.
    std::optional<platform::Color> plainMiddle(const std::shared_ptr<platform::Sprite>& sprite);
    void image(const platform::DrawItem& item);
    void label(const platform::DrawItem& item);
    // Places laid-out text in a box whose top left is `origin`, with its x and y axes (unit vectors
    // in window pixels).
    void glyphs(const TextBlock& block, platform::Vec2 origin, platform::Vec2 ax, platform::Vec2 ay,
                bool fauxBold);
    const platform::FontFace* face(const std::shared_ptr<platform::Font>& font, bool bold, bool& fauxBold);
    // The default face read from `file`, if there is one: a label's font file that is one of the
    // default ones shares its face (and its glyphs in the atlas) instead of another copy.
    const platform::FontFace* defaultFaceOf(const std::filesystem::path& file) const;
    // Starts an empty list for a screen of this size.
    void reset(int screenWidth, int screenHeight);
    // The drawing state of the UI: over the window, blended, no depth.
    void bindState();
    // Keeps what an opaque quad hides, when that is enough to be worth leaving out of the view.
    void cover(const std::array<platform::Vec2, 4>& quad);
    void useTexture(GLuint texture);
    void triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    // Closes the batch of the current texture.
    void flush();
    // Sends the frame's vertices in one upload and draws its batches: a software rasteriser
    // waits for every draw already queued before a buffer it reads can be filled again.
    void submit();

    GpuResources& resources_;
    GlProgram program_;
    GlProgram plain_;  // for batches of the white texture: the colour alone
    const GlProgram* used_ = nullptr;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GlyphAtlas atlas_;
    platform::FontFace regular_;
    platform::FontFace bold_;
    std::filesystem::path regularFile_;
    std::filesystem::path boldFile_;
    bool haveBold_ = false;
    int nextFaceId_ = 3;
    std::map<const void*, Faces> faces_;
    struct Middle {
        std::weak_ptr<const void> owner;
        std::optional<platform::Color> color;
    };
    std::map<const void*, Middle> middles_;
    struct Batch {
        GLuint texture;
        GLint first;
        GLsizei count;
    };
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    size_t batchStart_ = 0;
    GLuint texture_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    std::vector<PixelRect> cover_;
};

}  // namespace app::desktop

/*
 * Turns draw items, rectangles and text into coloured, textured triangles, and draws them over the
 * window in as few batches as their order allows. Both ways in share one vertex list: prepare
 * fills it ahead of the 3-D view and drawPrepared sends it afterwards, while begin, rect, text and
 * end do it in one go. Triangles gather under the current texture, a change of texture closes a
 * batch, and submit uploads and draws the lot. Faces and sprite middles are cached by object
 * address beside a weak owner. Everything relies on create having succeeded first.
 */
#include "app/desktop/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/desktop/shaders.h"
#include "app/desktop/text_layout.h"
#include "platform/core/asset.h"
#include "platform/core/log.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/font.h"
#include "platform/ui/sprite.h"

namespace app::desktop {

using platform::Color;
using platform::Vec2;

namespace {

constexpr const char* kSystemFonts = "/usr/share/fonts/truetype/dejavu";

// An empty file counts as a failure, like one that cannot be opened, so callers never hand a font
// parser zero bytes.
bool readFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !bytes.empty();
}

// A vector of almost no length gives the x axis, which keeps a collapsed label box from dividing
// by zero.
Vec2 unit(Vec2 v) {
    float l = v.length();
    return l > 1e-6f ? v / l : Vec2{1, 0};
}

// Label alignment as column (0 left, 1 centre, 2 right) and row (0 top, 1 middle, 2 bottom).
void alignmentOf(platform::Label::Alignment a, int& x, int& y) {
    // Relies on the enum listing its values row by row, three to a row: value 5 gives column 2 and
    // row 1.
    int i = static_cast<int>(a);
    x = i % 3;
    y = i / 3;
}

}  // namespace

bool UiRenderer::create(platform::AssetLibrary& assets, std::string& error) {
    if (!program_.build("ui", shaders::kUiVertex, shaders::kUiFragment, error) ||
        !plain_.build("ui plain", shaders::kUiVertex, shaders::kUiPlainFragment, error)) {
        return false;
    }
    program_.use();
    // The sampler reads texture unit 0, the one submit makes active before it binds a batch's
    // texture.
    program_.set("uTexture", 0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // The three attributes mirror Vertex: two floats of position, two of uv, four of colour, 32
    // bytes apart. A change to that struct must be repeated in these offsets. The vertex array
    // remembers the buffer bound at this moment, so vbo_ has to be bound first.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    atlas_.create();
    // The callback captures this, so the renderer must stay at one address for as long as the
    // atlas may call it.
    atlas_.onFull([this] { submit(); });

    // The game ships its font; an assets folder without one (a level author's, a test's) falls
    // back to the system's copy of the same font. The shipped files are the font assets the labels
    // name, so both share one copy of the bytes.
    std::filesystem::path fonts = std::filesystem::path(assets.root()) / "fonts";
    // A font that is damaged is named in the log with the reason, and the next copy is tried.
    auto load = [&](platform::FontFace& face, const std::filesystem::path& folder, const char* name, int id) {
        std::error_code ec;
        std::string why;
        std::shared_ptr<const std::vector<uint8_t>> bytes;
        if (folder == fonts) {
            auto asset = assets.load<platform::Font>(std::string("fonts/") + name, why);
            // The library's asset is used only if it came from this very file. The error code
            // overload answers false for a missing file instead of throwing.
            if (asset && std::filesystem::equivalent(asset->file, folder / name, ec)) {
                // This pointer shares ownership with the asset but points at its bytes, so nothing
                // is copied and the asset lives as long as the face keeps them.
                bytes = {asset, &asset->bytes};
            }
        }
        if (!bytes) {
            std::vector<uint8_t> read;
            if (!readFile(folder / name, read)) {
                return false;
            }
            bytes = std::make_shared<const std::vector<uint8_t>>(std::move(read));
        }
        if (face.load(std::move(bytes), id, &why)) {
            return true;
        }
        platform::log::warn("ui", "the font " + (folder / name).string() + " cannot be used: " + why);
        return false;
    };
    for (const std::filesystem::path& folder : {fonts, std::filesystem::path(kSystemFonts)}) {
        // Ids 1 and 2 belong to the default faces; nextFaceId_ starts at 3 so that label fonts
        // never repeat them.
        if (load(regular_, folder, "DejaVuSans.ttf", 1)) {
            regularFile_ = folder / "DejaVuSans.ttf";
            // Bold comes from the folder that gave the regular face, so the two match. Its absence
            // is no failure: bold text is then drawn as regular with a second, shifted pass.
            haveBold_ = load(bold_, folder, "DejaVuSans-Bold.ttf", 2);
            if (haveBold_) {
                boldFile_ = folder / "DejaVuSans-Bold.ttf";
            }
            return true;
        }
    }
    error = "the default font " + (fonts / "DejaVuSans.ttf").string() + " could not be read";
    return false;
}

// Compares the files themselves rather than their paths, so two spellings of one path or a link
// still match. A path stays empty until its face has loaded, which rules out a face that was never
// read.
const platform::FontFace* UiRenderer::defaultFaceOf(const std::filesystem::path& file) const {
    std::error_code ec;
    if (!regularFile_.empty() && std::filesystem::equivalent(file, regularFile_, ec)) {
        return &regular_;
    }
    if (!boldFile_.empty() && std::filesystem::equivalent(file, boldFile_, ec)) {
        return &bold_;
    }
    return nullptr;
}

// Picks the face for a run and sets fauxBold when bold was asked for but only a regular cut
// exists. The first call for a font loads both cuts; later calls find them in faces_.
const platform::FontFace* UiRenderer::face(const std::shared_ptr<platform::Font>& font, bool bold,
                                           bool& fauxBold) {
    fauxBold = false;
    if (!font || font->bytes.empty()) {
        fauxBold = bold && !haveBold_;
        return bold && haveBold_ ? &bold_ : &regular_;
    }
    Faces& f = faces_[font.get()];
    // The key is a bare address, which a new font may reuse after the old one is freed; the
    // expired owner reveals that, and a fresh entry counts as expired too. A font whose regular
    // cut failed to load is tried again on each call.
    if (f.owner.expired() || !f.regular) {
        f = {};
        f.owner = font;
        if (const platform::FontFace* shared = defaultFaceOf(font->file)) {
            f.regular = shared;
        } else {
            auto regular = std::make_unique<platform::FontFace>();
            if (regular->load(std::shared_ptr<const std::vector<uint8_t>>(font, &font->bytes),
                              nextFaceId_++)) {
                f.ownRegular = std::move(regular);
                f.regular = f.ownRegular.get();
            }
        }
        // The bold cut of a font sits beside it as NAME-Bold.ttf.
        if (!font->file.empty()) {
            auto boldFile = font->file;
            boldFile.replace_filename(font->file.stem().string() + "-Bold" + font->file.extension().string());
            std::vector<uint8_t> bytes;
            auto boldFace = std::make_unique<platform::FontFace>();
            if (const platform::FontFace* shared = defaultFaceOf(boldFile)) {
                // The id is spent only once the file has been read, since the load is not reached
                // otherwise.
                f.bold = shared;
            } else if (readFile(boldFile, bytes) && boldFace->load(std::move(bytes), nextFaceId_++)) {
                f.ownBold = std::move(boldFace);
                f.bold = f.ownBold.get();
            }
        }
    }
    // An unusable font falls back to the default faces. The null font returns from the first
    // branch, so this goes one level deep.
    if (!f.regular) {
        return face(nullptr, bold, fauxBold);
    }
    if (bold && f.bold) {
        return f.bold;
    }
    fauxBold = bold;
    return f.regular;
}

// Empties cover_ too, which submit leaves alone: the cover stays readable after drawing until the
// next prepare or begin.
void UiRenderer::reset(int screenWidth, int screenHeight) {
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    texture_ = 0;
    vertices_.clear();
    batches_.clear();
    batchStart_ = 0;
    cover_.clear();
}

void UiRenderer::bindState() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth_, screenHeight_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that it builds up properly: 0.5 drawn over 1 gives 0.5 +
    // 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The order matters: program_ comes last and so is left in use, as used_ then records.
    for (const GlProgram* p : {&plain_, &program_}) {
        p->use();
        p->set("uScreen", Vec2{static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)});
    }
    used_ = &program_;
    glBindVertexArray(vao_);
    // The vertex array does not restore this binding, and submit's upload goes to whichever buffer
    // is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void UiRenderer::begin(int screenWidth, int screenHeight) {
    reset(screenWidth, screenHeight);
    bindState();
}

// Blending is turned off again, but the depth test and face culling stay off, so later 3-D drawing
// has to enable what it needs.
void UiRenderer::end() {
    submit();
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Items are added in list order, which is what puts later ones on top. The last batch stays open
// until drawPrepared ends the list.
void UiRenderer::prepare(const std::vector<platform::DrawItem>& items, int screenWidth, int screenHeight) {
    reset(screenWidth, screenHeight);
    for (const auto& item : items) {
        if (item.kind == platform::DrawItem::Kind::Image) {
            image(item);
        } else {
            label(item);
        }
    }
}

// Sets the state afresh because the 3-D view was drawn since prepare. Calling begin here instead
// would empty the prepared list.
void UiRenderer::drawPrepared() {
    bindState();
    end();
}

void UiRenderer::cover(const std::array<Vec2, 4>& quad) {
    // A small piece (a button's middle) hides too little of the view to be worth a pass of its own.
    constexpr int64_t kLeastPixels = 64 * 64;
    auto r = wholePixelsOf(quad, screenWidth_, screenHeight_);
    // The product is taken in 64 bits. A piece of 100 by 40 pixels, 4000 in all, is dropped; one
    // of 64 by 64 just qualifies.
    if (r && static_cast<int64_t>(r->x1 - r->x0) * (r->y1 - r->y0) >= kLeastPixels) {
        cover_.push_back(*r);
    }
}

void UiRenderer::useTexture(GLuint texture) {
    if (texture != texture_) {
        // Must come before the assignment, because flush labels the waiting vertices with
        // texture_.
        flush();
        texture_ = texture;
    }
}

void UiRenderer::triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
}

// A batch is the stretch of vertices added since the last one: with 18 vertices and a start of 12
// it is first 12, count 6. Without new vertices nothing is added, so a texture chosen but not
// drawn with costs no draw call. Texture 0 stands for white.
void UiRenderer::flush() {
    if (vertices_.size() > batchStart_) {
        batches_.push_back({texture_ ? texture_ : resources_.white(), static_cast<GLint>(batchStart_),
                            static_cast<GLsizei>(vertices_.size() - batchStart_)});
        batchStart_ = vertices_.size();
    }
}

void UiRenderer::submit() {
    flush();
    if (!batches_.empty()) {
        // Glyphs added while batching reach the texture before anything samples them.
        atlas_.upload();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                     vertices_.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        for (const Batch& b : batches_) {
            // White batches need no texture read, so they go to the plain program. Switching
            // happens only when the program differs from used_, which is right only after
            // bindState has set it.
            const GlProgram* program = b.texture != resources_.white() ? &program_ : &plain_;
            if (program != used_) {
                program->use();
                used_ = program;
            }
            glBindTexture(GL_TEXTURE_2D, b.texture);
            glDrawArrays(GL_TRIANGLES, b.first, b.count);
        }
    }
    // The vertices and batchStart_ must go back to zero together, or the next flush would measure
    // from a stale offset. texture_ is kept, so triangles added after a submit in mid-label still
    // carry the right texture.
    vertices_.clear();
    batches_.clear();
    batchStart_ = 0;
}

void UiRenderer::image(const platform::DrawItem& item) {
    if (item.color.a <= 0.0f) {
        return;
    }
    const Color& c = item.color;
    // Sprite rows start at the top; the model's v grows upwards.
    auto vertex = [&](const platform::FillVertex& f) {
        return Vertex{f.position.x, f.position.y, f.uv.x, 1.0f - f.uv.y, c.r, c.g, c.b, c.a};
    };
    if (item.sliced) {
        GLuint texture = item.sprite ? resources_.sprite(item.sprite) : resources_.white();
        std::optional<Color> middle = plainMiddle(item.sprite);
        const platform::Sprite* sprite = item.sprite.get();
        for (const platform::SliceQuad& q : platform::sliceQuads(item)) {
            // A piece that lies within the border reads only the middle's colour.
            auto w = static_cast<float>(sprite ? sprite->width : 0);
            auto h = static_cast<float>(sprite ? sprite->height : 0);
            // A middle exists only for a non-null sprite, which guards the reads of its border.
            // With a sprite 64 wide and side borders of 16, a piece from u 0.25 to 0.75 passes: 16
            // pixels lie on either side. Here v still grows upwards, so q[0] is tested against the
            // bottom border.
            bool inside = middle && q[0].uv.x * w >= sprite->border.left &&
                          (1 - q[2].uv.x) * w >= sprite->border.right &&
                          q[0].uv.y * h >= sprite->border.bottom && (1 - q[2].uv.y) * h >= sprite->border.top;
            if (inside) {
                useTexture(resources_.white());
                // The plain program never reads the sprite, so its colour has to be multiplied
                // into the tint here.
                Color m{c.r * middle->r, c.g * middle->g, c.b * middle->b, c.a * middle->a};
                auto plain = [&](const platform::FillVertex& f) {
                    return Vertex{f.position.x, f.position.y, 0, 0, m.r, m.g, m.b, m.a};
                };
                triangle(plain(q[0]), plain(q[1]), plain(q[2]));
                triangle(plain(q[0]), plain(q[2]), plain(q[3]));
                if (m.a >= 1.0f) {
                    cover({q[0].position, q[1].position, q[2].position, q[3].position});
                }
                continue;
            }
            useTexture(texture);
            triangle(vertex(q[0]), vertex(q[1]), vertex(q[2]));
            triangle(vertex(q[0]), vertex(q[2]), vertex(q[3]));
        }
        return;
    }
    auto fan = platform::fillFan(item);
    if (fan.size() < 3) {
        return;
    }
    useTexture(item.sprite ? resources_.sprite(item.sprite) : resources_.white());
    // Only an untextured, unfilled image is sure to paint its whole quad: a sprite may have clear
    // pixels, and a partial fill leaves some of the corners' area bare.
    if (!item.sprite && !item.filled && c.a >= 1.0f) {
        cover(item.corners);
    }
    Vertex centre = vertex(fan[0]);
    // Each triangle shares the first point: four points give (0, 1, 2) and (0, 2, 3).
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        triangle(centre, vertex(fan[i]), vertex(fan[i + 1]));
    }
}

std::optional<Color> UiRenderer::plainMiddle(const std::shared_ptr<platform::Sprite>& sprite) {
    if (!sprite || sprite->border.empty()) {
        return std::nullopt;
    }
    Middle& m = middles_[sprite.get()];
    // Checks that the entry belongs to this sprite and not to a freed one at the same address. The
    // owner is stored before the scan, so a sprite without a plain middle is remembered as well.
    // Pixels or borders changed later on a living sprite go unnoticed.
    if (m.owner.lock() == sprite) {
        return m.color;
    }
    m = {};
    m.owner = sprite;
    auto cut = [](float border, int side) {
        // Rounds up, so a pixel partly under the border counts as border: 4.2 cuts 5 pixels. A
        // border that is not finite cuts none.
        return std::clamp(static_cast<int>(std::ceil(std::isfinite(border) ? border : 0.0f)), 0, side);
    };
    int x0 = cut(sprite->border.left, sprite->width);
    int x1 = sprite->width - cut(sprite->border.right, sprite->width);
    int y0 = cut(sprite->border.top, sprite->height);
    int y1 = sprite->height - cut(sprite->border.bottom, sprite->height);
    // Borders that meet leave no middle, and a pixel buffer too short for the sprite's size is
    // never read.
    if (x0 >= x1 || y0 >= y1 ||
        sprite->pixels.size() <
            static_cast<size_t>(sprite->width) * static_cast<size_t>(sprite->height) * 4) {
        return std::nullopt;
    }
    const uint8_t* first = sprite->pixel(x0, y0);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // All four bytes must match exactly, alpha included; the first pixel that differs ends
            // the scan.
            if (std::memcmp(sprite->pixel(x, y), first, 4) != 0) {
                return std::nullopt;
            }
        }
    }
    m.color = Color{first[0] / 255.0f, first[1] / 255.0f, first[2] / 255.0f, first[3] / 255.0f};
    return m.color;
}

void UiRenderer::label(const platform::DrawItem& item) {
    if (item.runs.empty()) {
        return;
    }
    const auto& k = item.corners;  // bottom left, bottom right, top right, top left
    // The axes run from the top left corner, along the top and down the left side. Layout works in
    // an upright box of the same size, and these axes then turn the result into place.
    Vec2 ax = unit(k[2] - k[3]);
    Vec2 ay = unit(k[0] - k[3]);
    float width = (k[2] - k[3]).length();
    float height = (k[0] - k[3]).length();
    std::vector<LayoutRun> runs;
    runs.reserve(item.runs.size());
    bool fauxBold = false;
    for (const auto& r : item.runs) {
        // The finite test is needed beside the comparison, since a NaN size is not <= 0 and would
        // slip through.
        if (r.color.a <= 0.0f || r.size <= 0.0f || !std::isfinite(r.size)) {
            continue;
        }
        bool faux = false;
        LayoutRun run;
        run.face = face(item.font, r.bold, faux);
        fauxBold = fauxBold || faux;
        run.codepoints = platform::decodeUtf8(r.text);
        run.size = r.size;
        run.italic = r.italic;
        run.color = r.color;
        runs.push_back(std::move(run));
    }
    int alignX = 0;
    int alignY = 0;
    alignmentOf(item.alignment, alignX, alignY);
    TextBlock block = layoutText(runs, width, height, alignX, alignY);
    glyphs(block, k[3], ax, ay, fauxBold);
}

void UiRenderer::glyphs(const TextBlock& block, Vec2 origin, Vec2 ax, Vec2 ay, bool fauxBold) {
    useTexture(atlas_.texture());
    for (const auto& g : block.glyphs) {
        const GlyphAtlas::Glyph& a = atlas_.glyph(*g.face, g.glyph, g.size);
        if (a.empty) {
            continue;
        }
        // Pixel-aligned pens keep small text sharp when the label is not turned.
        float penX = std::round(g.x);
        float penY = std::round(g.y);
        float x0 = penX + static_cast<float>(a.x0);
        float x1 = penX + static_cast<float>(a.x1);
        float y0 = penY + static_cast<float>(a.y0);
        float y1 = penY + static_cast<float>(a.y1);
        // Italic leans the glyph right above the baseline.
        float lean0 = g.italic ? (penY - y0) * 0.2f : 0.0f;
        float lean1 = g.italic ? (penY - y1) * 0.2f : 0.0f;
        auto at = [&](float x, float y) { return origin + ax * x + ay * y; };
        const Color& c = g.color;
        int passes = fauxBold ? 2 : 1;
        for (int p = 0; p < passes; ++p) {
            // The second pass of faux bold is drawn a little to the right to thicken the strokes:
            // by 1 at size 14, by 2 at size 48.
            float shift = static_cast<float>(p) * std::max(1.0f, g.size / 24.0f);
            Vec2 tl = at(x0 + lean0 + shift, y0);
            Vec2 tr = at(x1 + lean0 + shift, y0);
            Vec2 br = at(x1 + lean1 + shift, y1);
            Vec2 bl = at(x0 + lean1 + shift, y1);
            Vertex vtl{tl.x, tl.y, a.u0, a.v0, c.r, c.g, c.b, c.a};
            Vertex vtr{tr.x, tr.y, a.u1, a.v0, c.r, c.g, c.b, c.a};
            Vertex vbr{br.x, br.y, a.u1, a.v1, c.r, c.g, c.b, c.a};
            Vertex vbl{bl.x, bl.y, a.u0, a.v1, c.r, c.g, c.b, c.a};
            triangle(vtl, vtr, vbr);
            triangle(vtl, vbr, vbl);
        }
    }
}

// Needs begin first and end after, like text. It adds nothing to the opaque cover, whatever its
// colour.
void UiRenderer::rect(float x, float y, float w, float h, Color color) {
    useTexture(resources_.white());
    Vertex a{x, y, 0, 0, color.r, color.g, color.b, color.a};
    Vertex b{x + w, y, 0, 0, color.r, color.g, color.b, color.a};
    Vertex c{x + w, y + h, 0, 0, color.r, color.g, color.b, color.a};
    Vertex d{x, y + h, 0, 0, color.r, color.g, color.b, color.a};
    triangle(a, b, c);
    triangle(a, c, d);
}

void UiRenderer::text(const std::string& utf8, float x, float y, float w, float h, float sizePx, Color color,
                      bool bold, int alignX, int alignY) {
    LayoutRun run;
    run.face = bold && haveBold_ ? &bold_ : &regular_;
    run.codepoints = platform::decodeUtf8(utf8);
    run.size = sizePx;
    run.color = color;
    TextBlock block = layoutText({run}, w, h, alignX, alignY);
    // The axes are the window's own, so x and y are the box's top left in pixels and the text is
    // never turned.
    glyphs(block, {x, y}, {1, 0}, {0, 1}, bold && !haveBold_);
}

}  // namespace app::desktop

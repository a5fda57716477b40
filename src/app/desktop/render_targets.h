#pragma once

#include "app/desktop/gl_api.h"

namespace app::desktop {

// The pictures of the 3-D view: the window itself when the view is the window's size without
// anti-aliasing (a software rasteriser pays for a copy of every pixel), else off-screen ones — a
// multisampled colour and depth target when anti-aliasing is on and the resolved picture the
// window samples from. Also the shadow map and the map of the casters that stand still, which the
// shadow map starts from each frame.
class RenderTargets {
public:
    RenderTargets() = default;
    ~RenderTargets();
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;

    // Makes the view targets `width` x `height` with `samples` per pixel (0 or 1: none), keeping
    // them when they already are. Samples are cut to what the driver allows. `windowDepth`: the
    // window has a depth buffer and is `width` x `height`, so a view without samples is drawn
    // straight into it.
    void ensureView(int width, int height, int samples, bool windowDepth);
    // Makes the shadow map and the still casters' map `size` pixels square; 0 frees them.
    void ensureShadow(int size);
    // Compares with the driver's bilinear filter (edges soft across a texel) or texel by texel
    // (hard edges, a quarter of the reads).
    void setShadowFilter(bool smooth);
    // Copies the still casters' map into the shadow map; false when the driver cannot copy depth.
    bool restoreShadow() const;

    // The framebuffer the 3-D view is drawn into (0: the window).
    GLuint drawFramebuffer() const { return msaaFbo_ ? msaaFbo_ : resolveFbo_; }
    // The view is drawn into the window: nothing to resolve or copy.
    bool direct() const { return direct_; }
    // Copies the multisampled picture into the resolved one (nothing to do without anti-aliasing).
    void resolve() const;
    GLuint picture() const { return resolveColor_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

    GLuint shadowFramebuffer() const { return shadowFbo_; }
    GLuint shadowMap() const { return shadowDepth_; }
    GLuint stillShadowFramebuffer() const { return stillFbo_; }
    GLuint stillShadowMap() const { return stillDepth_; }
    int shadowSize() const { return shadowSize_; }

private:
    void freeView();
    void freeShadow();
    void applyShadowFilter() const;

    int width_ = 0;
    int height_ = 0;
    int samples_ = -1;
    bool direct_ = false;
    GLuint msaaFbo_ = 0;
    GLuint msaaColor_ = 0;
    GLuint msaaDepth_ = 0;
    GLuint resolveFbo_ = 0;
    GLuint resolveColor_ = 0;
    GLuint resolveDepth_ = 0;
    int shadowSize_ = 0;
    bool shadowSmooth_ = true;
    GLuint shadowFbo_ = 0;
    GLuint shadowDepth_ = 0;
    GLuint stillFbo_ = 0;
    GLuint stillDepth_ = 0;
};

}  // namespace app::desktop

/*
 * Owns the OpenGL framebuffers, textures and renderbuffers for the 3-D view and for the shadow
 * maps, and rebuilds either set when its settings change. For the view, `ensureView` comes first,
 * then drawing into `drawFramebuffer()`, then `resolve` before the picture is sampled. For
 * shadows, `ensureShadow` comes first, the still casters are drawn into their own map, and
 * `restoreShadow` copies that map as the base for the moving ones. A name of 0 means that object
 * does not exist, and several methods choose their path by it. These calls leave their own
 * bindings behind, so callers must bind what they need next.
 */
#include "app/desktop/render_targets.h"

#include <algorithm>

#include "app/desktop/gl_api.h"

namespace app::desktop {

// Deleting GL objects needs their context current, so this has to be destroyed before the context
// is.
RenderTargets::~RenderTargets() {
    freeView();
    freeShadow();
}

// GL ignores the name 0 when deleting, so this works on a partly built set as well. Zeroing the
// names afterwards prevents a second delete and makes `drawFramebuffer()` return the window.
void RenderTargets::freeView() {
    glDeleteFramebuffers(1, &msaaFbo_);
    glDeleteRenderbuffers(1, &msaaColor_);
    glDeleteRenderbuffers(1, &msaaDepth_);
    glDeleteFramebuffers(1, &resolveFbo_);
    glDeleteTextures(1, &resolveColor_);
    glDeleteRenderbuffers(1, &resolveDepth_);
    msaaFbo_ = msaaColor_ = msaaDepth_ = resolveFbo_ = resolveColor_ = resolveDepth_ = 0;
}

void RenderTargets::freeShadow() {
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowDepth_);
    glDeleteFramebuffers(1, &stillFbo_);
    glDeleteTextures(1, &stillDepth_);
    shadowFbo_ = shadowDepth_ = stillFbo_ = stillDepth_ = 0;
    // Forgetting the size makes the next `ensureShadow` with a positive size build the maps again.
    shadowSize_ = 0;
}

void RenderTargets::ensureView(int width, int height, int samples, bool windowDepth) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // From here on 0 means no anti-aliasing, and 1 is never kept. Asking for 8 where the driver
    // allows 4 gives 4; a driver limit of 1 gives 1, which the next check turns into 0.
    samples = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;
    if (samples == 1) {
        samples = 0;
    }
    // A framebuffer attachment of zero width or height is incomplete, so an empty view still gets
    // one pixel.
    width = std::max(width, 1);
    height = std::max(height, 1);
    bool direct = windowDepth && samples == 0;
    // The first call always gets past this, since `samples_` starts at -1. A direct view owns no
    // framebuffer, so only an off-screen one is asked for `resolveFbo_`.
    if (width == width_ && height == height_ && samples == samples_ && direct == direct_ &&
        (direct || resolveFbo_)) {
        return;
    }
    freeView();
    width_ = width;
    height_ = height;
    samples_ = samples;
    direct_ = direct;
    if (direct) {
        return;
    }

    glGenTextures(1, &resolveColor_);
    glBindTexture(GL_TEXTURE_2D, resolveColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, and GL's default minifying filter expects mipmaps, without
    // which the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor_, 0);
    // Without samples the scene is drawn straight into this framebuffer, so it needs a depth
    // buffer of its own. With samples it only receives the resolved colour.
    if (samples == 0) {
        glGenRenderbuffers(1, &resolveDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolveDepth_);
        return;
    }
    glGenRenderbuffers(1, &msaaColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    // Colour and depth must have the same sample count for the framebuffer to be complete. Size
    // and format match the resolved texture, as a multisample blit needs equal rectangles and, on
    // OpenGL ES, equal formats.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &msaaDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &msaaFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // The driver refused these samples: draw without anti-aliasing rather than not at all.
        glDeleteFramebuffers(1, &msaaFbo_);
        glDeleteRenderbuffers(1, &msaaColor_);
        glDeleteRenderbuffers(1, &msaaDepth_);
        msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
        // The resolved framebuffer takes over as the drawing target, so it gets the depth buffer
        // it was built without.
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glGenRenderbuffers(1, &resolveDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolveDepth_);
        // `samples()` now reports what is really drawn, not what was asked for.
        samples_ = 0;
    }
}

void RenderTargets::resolve() const {
    if (!msaaFbo_) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // Only colour is copied; the multisampled depth stays behind.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Sizes of zero or below free both maps and leave the size at 0.
void RenderTargets::ensureShadow(int size) {
    if (size == shadowSize_) {
        return;
    }
    freeShadow();
    if (size <= 0) {
        return;
    }
    shadowSize_ = size;
    auto depthTarget = [size](GLuint& texture, GLuint& framebuffer) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // 16 bits are millimetres over the light's box, far finer than the comparison's bias, and
        // half the memory to copy from the still map each frame and to read back per pixel.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        // Beyond the map's edge the border's far depth compares as lit (the mesh shader also
        // treats a point outside the map as lit, for OpenGL ES, which has no border colour).
        const GLfloat far[4] = {1, 1, 1, 1};
        clampToBorder(far);
        // Sampling returns the result of a comparison instead of the depth: 1 where the reference
        // is at most the stored depth. A point at 0.4 under a stored 0.5 is lit, one at 0.6 is in
        // shadow.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        const GLenum none = GL_NONE;
        // There is no colour attachment, so drawing and reading colour are switched off; some GL
        // versions treat the framebuffer as incomplete otherwise.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    };
    // Either map may be sampled (the still one alone while nothing that casts moves): both are
    // set up alike.
    depthTarget(stillDepth_, stillFbo_);
    depthTarget(shadowDepth_, shadowFbo_);
    // The new textures have no filter set yet, and GL's default would expect mipmaps they lack.
    applyShadowFilter();
}

// The choice is remembered even when no maps exist, and `ensureShadow` applies it once they do.
void RenderTargets::setShadowFilter(bool smooth) {
    if (smooth != shadowSmooth_) {
        shadowSmooth_ = smooth;
        applyShadowFilter();
    }
}

void RenderTargets::applyShadowFilter() const {
    GLint filter = shadowSmooth_ ? GL_LINEAR : GL_NEAREST;
    for (GLuint texture : {stillDepth_, shadowDepth_}) {
        if (texture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        }
    }
}

// Needs both maps, so `ensureShadow` must have run with a positive size. Either way of copying
// ends with the shadow map's framebuffer bound, ready for the moving casters to be drawn on top.
bool RenderTargets::restoreShadow() const {
    // Clears errors left by earlier calls, so that the checks below answer for this copy alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    // A plain copy where the driver has one; a depth blit may run a shader per texel instead.
    if (copyTexture(stillDepth_, shadowDepth_, shadowSize_, shadowSize_)) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        return glGetError() == GL_NO_ERROR;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
    // GL allows depth blits only with the nearest filter and between equal depth formats, which
    // holds because both maps come from the same set-up.
    glBlitFramebuffer(0, 0, shadowSize_, shadowSize_, 0, 0, shadowSize_, shadowSize_, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace app::desktop

/*
 * Opens an SDL window with an OpenGL 3.3 core or OpenGL ES 3.0 context and says in words why it
 * could not. The video subsystem is started by whichever of displayAvailable() and Window::open()
 * comes first, and a process-wide flag spares later calls the work. A first open() leaves either
 * both window and context set or both null, which is what the destructor relies on. Resizing,
 * fullscreen and swapping hand the window to SDL, so they need a successful open() before them.
 */
#include "app/desktop/window.h"

#include <cstdlib>

#include "app/desktop/gl_api.h"

namespace app::desktop {

namespace {

// Set after a successful start and not on a failed one, so a later call tries again.
bool videoUp = false;

bool startVideo(std::string& error) {
    if (videoUp) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display could be opened (") + SDL_GetError() + ")";
        return false;
    }
    videoUp = true;
    return true;
}

}  // namespace

bool displayAvailable(std::string& reason) {
#ifndef __EMSCRIPTEN__  // a page always has its canvas
    // A named driver is accepted without a display variable, since some SDL drivers need neither
    // X11 nor Wayland. An empty SDL_VIDEODRIVER counts as unset.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    bool explicitDriver = driver && *driver;
    if (!explicitDriver && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        reason = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
#endif
    return startVideo(reason);
}

Window::~Window() {
    // The context goes first because it was made for the window.
    if (context_) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
}

bool Window::open(const WindowDef& def, std::string& error) {
    if (!startVideo(error)) {
        return false;
    }
    const bool gles = def.gles || kOnlyGlEs;
    const char* wanted = gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // A depth buffer lets a view of the window's size without anti-aliasing be drawn straight
    // into it; the other levels draw off-screen and copy.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                               def.height, flags);
    if (!window_) {
        error = std::string("the window could not be opened (") + SDL_GetError() + ")";
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // Without a depth buffer the 3-D view is drawn off-screen at every level.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        context_ = SDL_GL_CreateContext(window_);
    }
    if (!context_) {
        error = std::string(wanted) + " is not available (" + SDL_GetError() + ")";
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    // A driver may hand out another context than the one asked for, so the current one is checked.
    // Versions count as major times ten plus minor: 3.2 is 32, below the 33 needed, and the
    // message splits it back into "3.2".
    if (glEs() != gles || glVersion() < (gles ? 30 : 33)) {
        error = std::string(wanted) + " is not available (the driver offers " +
                std::to_string(glVersion() / 10) + "." + std::to_string(glVersion() % 10) + ")";
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        context_ = nullptr;
        window_ = nullptr;
        return false;
    }
    // glGetString can return null, from which a std::string must not be built.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    renderer_ = std::string(name ? name : "") + " (" + (version ? version : "") + ")";
    fullscreen_ = def.fullscreen;
    setVsync(def.vsync);
    refreshSize();
    return true;
}

bool Window::refreshSize() {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    bool changed = w != width_ || h != height_;
    // A drawable of zero size is kept as 1, so width() and height() stay positive after this call.
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
    return changed;
}

void Window::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    refreshSize();
}

void Window::setVsync(bool on) {
    // Adaptive sync first; plain sync where the driver has no adaptive mode.
    if (!on) {
        SDL_GL_SetSwapInterval(0);
    } else if (SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);
    }
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace app::desktop

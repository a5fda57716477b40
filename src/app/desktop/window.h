#pragma once

#include <SDL.h>

#include <string>

namespace app::desktop {

// What the window is opened with.
struct WindowDef {
    std::string title = "Nitro Yard";
    int width = 1280;         // pixels, windowed
    int height = 720;         // pixels, windowed
    bool fullscreen = false;  // desktop-sized borderless fullscreen
    bool vsync = true;        // wait for the display between frames
    bool gles = false;        // an OpenGL ES 3.0 context, as phones and browsers have
};

// The game's window with its OpenGL 3.3 core context (or OpenGL ES 3.0). Opening fails without a
// display or without that OpenGL; the reason says which.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool open(const WindowDef& def, std::string& error);
    bool isOpen() const { return window_ != nullptr; }

    // Size of the drawable area in pixels (it differs from the window size on high-density screens).
    int width() const { return width_; }
    int height() const { return height_; }
    // Re-reads the drawable size; true when it changed.
    bool refreshSize();

    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    void setVsync(bool on);
    void swap();

    SDL_Window* handle() const { return window_; }
    // The device and the OpenGL it speaks: "llvmpipe (LLVM 15.0.6, 256 bits) (OpenGL ES 3.2 Mesa 22.3.6)".
    const std::string& renderer() const { return renderer_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool fullscreen_ = false;
    std::string renderer_;
};

// Whether a display can be reached at all, without opening a window. False with the reason.
bool displayAvailable(std::string& reason);

}  // namespace app::desktop

#pragma once

#include <vector>

#include "platform/render/quality_settings.h"

namespace platform {

struct RenderFrame;

// What drawing runs on, found once when the window opens.
struct DeviceProfile {
    bool softwareRasteriser = false;  // llvmpipe, softpipe, SwiftShader: every pixel is paid on the CPU
    bool windowDepth = true;          // the window has a depth buffer to draw into
    int maxSamples = 4;               // the most multisamples a picture may have
};

// How the shadow map of a quality level is made.
struct ShadowQuality {
    int mapSize = 0;     // pixels square; 0: no shadows
    bool smooth = true;  // each comparison filtered across four texels; else hard edges
    float radius = 45;   // m around the camera's view that the map covers
};
ShadowQuality shadowQualityFor(const QualitySettings::Level& level);

// How one frame is drawn, decided before anything is drawn from the frame's scene, the quality
// level, the device and the window's size. Pure, so its rules are tested without a GPU; the
// backend carries it out.
struct FramePlan {
    static constexpr int kMaxLights = 4;

    enum class Filtering { Texels, OneLevel, Blended };  // of the road's and ground's textures
    // A gradient sky is as cheap to draw everywhere as to test against the depth of what covers it,
    // so it goes first and stands in for clearing the colour; a cube map is looked up per pixel, so
    // it goes last and fills only what nothing covers.
    enum class Sky { None, First, Last };
    // How the picture reaches the window once drawn.
    enum class Output {
        Direct,       // it was drawn straight into the window
        ResolveBlit,  // a multisampled picture of the window's size resolves straight into it
        Copy,         // resolved, then copied at the window's size
        Scale,        // resolved, then drawn scaled to the window
        SmoothEdges,  // resolved, then drawn with its edges smoothed
    };

    int width = 1;  // pixels of the picture drawn
    int height = 1;
    int samples = 0;     // multisamples; 0 none
    bool direct = true;  // drawn into the window itself rather than a picture of its own
    Filtering filtering = Filtering::OneLevel;
    std::vector<int> lights;  // the directional lights that shade, brightest first (indices into the frame's)
    int shadowLight = -1;     // the one of `lights` whose shadow map is drawn; -1 none
    ShadowQuality shadow;
    Sky sky = Sky::None;
    bool drawScene = false;  // a camera draws: meshes (and sky) at all
    bool leaveOutHidden =
        false;               // the UI's opaque parts line up with the picture: nothing is drawn under them
    int leaveOutMargin = 0;  // pixels kept drawn inside their edges (the edge smoothing reads there)
    bool overlapWithCpu =
        false;  // flush the GPU's work early, so a software rasteriser draws while the CPU goes on
    Output output = Output::Direct;
};

// How far from a pixel the edge smoothing reads, at most (its widest reads lie 4 pixels out along
// the edge, and each is filtered across one more): what the UI hides is still drawn that far in.
inline constexpr int kSmoothingReach = 6;

// The share of a window's width and height that its quality level's pixel limit lets the 3-D view
// draw (1 when the window is within it).
float pixelLimitScale(float maxMegapixels, int width, int height);

FramePlan planFrame(const RenderFrame& frame, const DeviceProfile& device, int windowWidth, int windowHeight);

}  // namespace platform

#include "platform/render/frame_plan.h"

#include <algorithm>
#include <cmath>

#include "platform/render/material.h"
#include "platform/render/render_system.h"

namespace platform {

ShadowQuality shadowQualityFor(const QualitySettings::Level& level) {
    ShadowQuality q;
    if (!level.shadows) {
        return q;
    }
    // One filtered comparison softens an edge across a texel; a wider filter costs its square in
    // reads per pixel (3 by 3 made the top level a quarter slower).
    q.mapSize = std::clamp(level.shadowMapSize, 256, 4096);
    q.radius = std::isfinite(level.shadowRadius) ? std::clamp(level.shadowRadius, 5.0f, 500.0f) : 45.0f;
    q.smooth = level.smoothShadows;
    return q;
}

float pixelLimitScale(float maxMegapixels, int width, int height) {
    double pixels = static_cast<double>(std::max(width, 1)) * static_cast<double>(std::max(height, 1));
    if (!std::isfinite(maxMegapixels) || maxMegapixels <= 0 || pixels <= maxMegapixels * 1e6) {
        return 1.0f;
    }
    return static_cast<float>(std::sqrt(maxMegapixels * 1e6 / pixels));
}

FramePlan planFrame(const RenderFrame& frame, const DeviceProfile& device, int windowWidth,
                    int windowHeight) {
    FramePlan plan;
    const auto& quality = frame.quality;
    float scale =
        std::isfinite(quality.resolutionScale) ? std::clamp(quality.resolutionScale, 0.25f, 2.0f) : 1.0f;
    scale = std::min(scale, pixelLimitScale(quality.maxMegapixels, windowWidth, windowHeight));
    // A software rasteriser pays more for scaling a smaller picture up to the window (a pass over
    // every pixel) than it saves in drawing it: it draws at the window's size.
    if (device.softwareRasteriser) {
        scale = std::max(scale, 1.0f);
    }
    plan.width = std::max(math::clampToInt(std::lround(static_cast<double>(windowWidth) * scale)), 1);
    plan.height = std::max(math::clampToInt(std::lround(static_cast<double>(windowHeight) * scale)), 1);
    const bool windowSize = plan.width == windowWidth && plan.height == windowHeight;
    int samples = quality.antiAliasing > 1 ? std::min(quality.antiAliasing, device.maxSamples) : 0;
    plan.samples = samples > 1 ? samples : 0;
    // Edges are smoothed from the finished picture, so it is drawn off-screen.
    plan.direct = device.windowDepth && windowSize && !quality.edgeSmoothing && plan.samples == 0;
    // Plain shading reads the road and ground's nearest texel; otherwise their mipmap levels blend
    // or switch.
    plan.filtering = quality.plainShading     ? FramePlan::Filtering::Texels
                     : quality.blendedMipmaps ? FramePlan::Filtering::Blended
                                              : FramePlan::Filtering::OneLevel;

    // Directional lights, the brightest first; the first that casts shadows is the main light.
    for (size_t i = 0;
         i < frame.lights.size() && static_cast<int>(plan.lights.size()) < FramePlan::kMaxLights; ++i) {
        if (frame.lights[i].type == Light::Type::Directional && frame.lights[i].intensity > 0) {
            plan.lights.push_back(static_cast<int>(i));
        }
    }
    std::sort(plan.lights.begin(), plan.lights.end(), [&](int a, int b) {
        return frame.lights[static_cast<size_t>(a)].intensity >
               frame.lights[static_cast<size_t>(b)].intensity;
    });
    plan.shadow = shadowQualityFor(quality);
    for (size_t k = 0; k < plan.lights.size() && frame.camera && plan.shadow.mapSize > 0; ++k) {
        if (frame.lights[static_cast<size_t>(plan.lights[k])].shadows) {
            plan.shadowLight = static_cast<int>(k);
            break;
        }
    }

    plan.drawScene = frame.camera != nullptr;
    const bool sky = frame.camera && frame.clearToSky && frame.sky;
    plan.sky = !sky                                   ? FramePlan::Sky::None
               : frame.sky->shader != Shader::SkyCube ? FramePlan::Sky::First
                                                      : FramePlan::Sky::Last;
    // Only a picture of the window's size lines up with the UI.
    plan.leaveOutHidden = windowSize;
    plan.leaveOutMargin = quality.edgeSmoothing ? kSmoothingReach : 0;
    plan.overlapWithCpu = device.softwareRasteriser;
    plan.output = plan.direct                      ? FramePlan::Output::Direct
                  : quality.edgeSmoothing          ? FramePlan::Output::SmoothEdges
                  : plan.samples > 0 && windowSize ? FramePlan::Output::ResolveBlit
                  : windowSize                     ? FramePlan::Output::Copy
                                                   : FramePlan::Output::Scale;
    return plan;
}

}  // namespace platform

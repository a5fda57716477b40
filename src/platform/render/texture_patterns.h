#pragma once

#include <string>
#include <string_view>

#include "platform/render/image.h"

namespace platform {

// Paints one of the generated ground and marking patterns (name without "generated:"). Every
// pattern tiles seamlessly. False for an unknown name.
bool generateTexture(std::string_view name, ImagePixels& out);
// The known names, for error messages.
std::string generatedTextureNames();

}  // namespace platform

#pragma once

#include <memory>
#include <string>

#include "platform/ui/font.h"
#include "platform/ui/sprite.h"

namespace platform {

// Registers the "sprite" and "font" asset loaders. Callable more than once.
void registerUiAssets();

// A sprite by its path under the assets folder ("sprites/coin.png") or a generated one
// ("generated:coin"). Null, with the path and the reason in `error`, when it cannot be read or
// decoded, or when the path leads out of the assets folder.
std::shared_ptr<Sprite> loadSpriteFile(AssetLibrary& from, const std::string& path, std::string& error);
// A font file under the assets folder ("fonts/title.ttf"). Null, with the reason, when missing.
std::shared_ptr<Font> loadFontFile(AssetLibrary& from, const std::string& path, std::string& error);

}  // namespace platform

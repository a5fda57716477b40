#include "app/quality_memory.h"

#include "platform/render/quality_settings.h"
#include "platform/store/prefs.h"

namespace app {

void rememberQualityLevel() {
    platform::QualitySettings::onSwitch({});
    platform::QualitySettings::setLevel(
        platform::prefs().getInt(platform::QualitySettings::kStoredKey, kFirstQualityLevel));
    platform::QualitySettings::onSwitch(
        [](int32_t index) { platform::prefs().setInt(platform::QualitySettings::kStoredKey, index); });
}

}  // namespace app

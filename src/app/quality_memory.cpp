/*
 * Restores the stored level while no switch handler is installed, then installs one that writes
 * each later index, so the restoring itself is not stored again.
 */
#include "app/quality_memory.h"

#include "platform/render/quality_settings.h"
#include "platform/store/prefs.h"

namespace app {

void rememberQualityLevel(platform::World& world) {
    platform::QualitySettings::onSwitch({});
    platform::QualitySettings::setLevel(
        platform::prefs(world).getInt(platform::QualitySettings::kStoredKey, kFirstQualityLevel));
    platform::QualitySettings::onSwitch([&world](int32_t index) {
        platform::prefs(world).setInt(platform::QualitySettings::kStoredKey, index);
    });
}

}  // namespace app

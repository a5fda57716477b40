#pragma once

namespace settings {
// Registers the settings dialogue, the sound switches, the control-scheme setter and the keys of a level.
void registerSettingsTypes();
}  // namespace settings

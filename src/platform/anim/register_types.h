#pragma once

namespace platform {

// Registers the animation components (Animation, Animator) and the loader of the asset kind
// "animation". Safe to call more than once.
void registerAnimTypes();

}  // namespace platform
